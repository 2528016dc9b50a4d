#pragma once

#include <QSize>
#include <QString>

class CVonnDoc;
class QPainter;
class QPrinter;

// A circuit printed on one page: the print path shared by Print, Print direct, the
// preview's Print button and the command line.
class CPrintJob {
public:
    static constexpr const char* kCouldNotStart = "Could not start print job.";

    // Prints the circuit's page on the printer as it is set: a print queue or a PDF file.
    // A queue that is missing, stopped or refuses jobs fails before anything is sent. False,
    // with *pstrError beginning with kCouldNotStart, when the job could not be started.
    static bool Print(CVonnDoc& doc, QPrinter& printer, QSize screenDpi, float fScale,
                      QString* pstrError);
    // Draws the page with a painter that is active on the printer, or on its preview (which
    // smooths the picture, being shown smaller than the page).
    static void DrawPage(CVonnDoc& doc, QPainter& painter, QPrinter& printer, QSize screenDpi,
                         float fScale, bool bPreview = false);
};
