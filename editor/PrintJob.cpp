#include "PrintJob.h"

#include "PrintPicture.h"
#include "PrintQueue.h"
#include "VonnDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

QString CouldNotStart(const QString& strReason) {
    QString strText = QString::fromLatin1(CPrintJob::kCouldNotStart);
    if (!strReason.isEmpty())
        strText += QLatin1Char('\n') + strReason;
    return strText;
}

// Whether a file can be written there, checked without changing what is there: a printer
// whose output cannot be opened stays unusable after the attempt.
bool CanWrite(const QString& strPath) {
    if (strPath.isEmpty())
        return false;
    QFile file(strPath);
    const bool bExisted = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    if (!bExisted)
        file.remove();
    return true;
}

} // namespace

void CPrintJob::DrawPage(CVonnDoc& doc, QPainter& painter, QPrinter& printer, QSize screenDpi,
                         float fScale, bool bPreview) {
    const SPrintLayout layout =
        CPrintPicture::Layout(CPrintPicture::ItemBounds(doc), screenDpi,
                              QSize(printer.logicalDpiX(), printer.logicalDpiY()),
                              QSize(printer.width(), printer.height()), fScale);
    CPrintPicture::DrawPage(doc, painter, layout, bPreview);
}

bool CPrintJob::Print(CVonnDoc& doc, QPrinter& printer, QSize screenDpi, float fScale,
                      QString* pstrError) {
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QString strQueue, strReason;
        if (!CPrintQueue::Check(printer.printerName(), &strQueue, &strReason)) {
            *pstrError = CouldNotStart(strReason);
            return false;
        }
        // Qt falls back to the default queue for a name it does not know: a job must go
        // where it was sent or nowhere.
        printer.setPrinterName(strQueue);
        if (printer.printerName() != strQueue) {
            *pstrError =
                CouldNotStart(QStringLiteral("There is no printer named \"%1\".").arg(strQueue));
            return false;
        }
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !CanWrite(printer.outputFileName())) {
        // Where no printer is set up, the printer falls back to a PDF file without a name.
        *pstrError =
            CouldNotStart(printer.outputFileName().isEmpty()
                              ? QStringLiteral("No printer is set up.")
                              : QStringLiteral("Cannot write %1.").arg(printer.outputFileName()));
        return false;
    }
    printer.setDocName(doc.GetTitle().isEmpty() ? QFileInfo(doc.GetPathName()).fileName()
                                                : doc.GetTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        *pstrError = CouldNotStart(QString());
        return false;
    }
    // Where the print system makes no copies itself, each copy is a page of its own.
    const int nCopies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    for (int i = 0; i < nCopies; ++i) {
        if (i > 0)
            printer.newPage();
        DrawPage(doc, painter, printer, screenDpi, fScale);
    }
    if (!painter.end()) {
        *pstrError = CouldNotStart(QString());
        return false;
    }
    return true;
}
