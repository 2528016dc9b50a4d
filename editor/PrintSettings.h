#pragma once

#include <memory>

class QPrinter;

// What every circuit window prints with: the printer and page that Print Setup and the
// print dialog choose, and the number of pages print preview shows at once (kept in the
// profile as "PreviewPages"; 0 until the user first picks one or two).
class CPrintSettings {
public:
    // Made on first use at the printer's high resolution; gone with the application.
    QPrinter& Printer();
    // Forgets the printer and its choices (tests start afresh with it).
    void Reset();
    // A printer whose job failed to begin stays busy for good; this replaces such a printer
    // with a new one. Only between print jobs, when no dialog holds the printer.
    void ReplaceIfStuck();

    int m_nPreviewPages = 0;

private:
    std::unique_ptr<QPrinter> m_pPrinter;
};

CPrintSettings& PrintSettings();
