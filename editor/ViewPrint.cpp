// Printing: Print, Print direct, Print Preview and Print Size. The circuit always prints on
// one page at the view's print scale; the picture itself is drawn by CPrintPicture.
#include "PrintJob.h"
#include "PrintSettings.h"
#include "PrintSizeDlg.h"
#include "ProgramState.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace {

// The decimal integer the text begins with, as C's atoi reads it; 0 when there is none.
qint64 LeadingInteger(const QString& strText) {
    // For example, "150%" gives 150, " -20" gives -20, and "abc" or an empty string gives 0.
    qsizetype i = 0;
    while (i < strText.size() && strText[i].isSpace())
        ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == QLatin1Char('-') || strText[i] == QLatin1Char('+')))
        bNegative = strText[i++] == QLatin1Char('-');
    qint64 n = 0;
    for (; i < strText.size() && strText[i] >= QLatin1Char('0') && strText[i] <= QLatin1Char('9');
         ++i)
        n = std::min<qint64>(n * 10 + (strText[i].unicode() - '0'), qint64(1) << 40);
    return bNegative ? -n : n;
}

// The preview draws into a recording of the page; a real printout goes to the print engine.
bool IsPreview(QPrinter& printer) {
    // A printer without a paint engine counts as real.
    const QPaintEngine* pEngine = printer.paintEngine();
    return pEngine && pEngine->type() == QPaintEngine::Picture;
}

// Matches the action's exact text and returns the first such action, so the caller must pass the
// text as the dialog shows it.
QAction* FindAction(QWidget& widget, const QString& strText) {
    for (QAction* pAction : widget.findChildren<QAction*>())
        if (pAction->text() == strText)
            return pAction;
    return nullptr;
}

} // namespace

// A failure is shown to the user here, so callers only need the result.
bool CVonnView::PrintTo(QPrinter& printer) {
    if (!m_pDoc)
        return false;
    QString strError;
    const bool bOk = CPrintJob::Print(*m_pDoc, printer, ScreenDpi(), m_fPrintScale, &strError);
    if (!bOk)
        ProgramState().ShowMessage(strError);
    // The end of printing repaints the whole view.
    update();
    return bOk;
}

void CVonnView::OnFilePrint() {
    {
        QPrinter& printer = PrintSettings().Printer();
        QPrintDialog dlg(&printer, this);
        // The circuit is one page.
        dlg.setMinMax(1, 1);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        // When set, the hook runs the dialog in place of exec and supplies its result.
        const int nResult = m_pfnRunPrintDialog ? m_pfnRunPrintDialog(dlg) : dlg.exec();
        if (nResult == QDialog::Accepted)
            PrintTo(printer);
    }
    // This runs after the block has closed, so the dialog has been destroyed and no longer holds
    // the printer.
    PrintSettings().ReplaceIfStuck();
}

void CVonnView::OnFilePrintDirect() {
    PrintTo(PrintSettings().Printer());
    PrintSettings().ReplaceIfStuck();
}

void CVonnView::OnPreviewPaint(QPrinter* pPrinter) {
    if (!pPrinter || !m_pDoc)
        return;
    // A printer that is not recording means the preview's Print button was used, so the request
    // goes through the full print path with its checks and messages.
    if (!IsPreview(*pPrinter)) {
        PrintTo(*pPrinter);
        return;
    }
    QPainter painter(pPrinter);
    CPrintJob::DrawPage(*m_pDoc, painter, *pPrinter, ScreenDpi(), m_fPrintScale, true);
}

void CVonnView::OnFilePrintPreview() {
    {
        QPrintPreviewDialog dlg(&PrintSettings().Printer(), this);
        const QString strTitle = m_pDoc ? m_pDoc->GetTitle() : QString();
        dlg.setWindowTitle(strTitle.isEmpty() ? QStringLiteral("Print Preview")
                                              : strTitle + QStringLiteral(" - Print Preview"));
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, &CVonnView::OnPreviewPaint);
        // Without a screen of its own, the widget uses the primary screen; the dialog takes four
        // fifths of the available size.
        if (QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen())
            dlg.resize(pScreen->availableSize() * 4 / 5);
        // One page, or two side by side, as the user last chose.
        const int nPages = PrintSettings().m_nPreviewPages;
        auto* pPreview = dlg.findChild<QPrintPreviewWidget*>();
        // Triggering the toolbar action keeps the dialog's buttons in step with the mode; setting
        // the mode directly is the fallback when no action is found.
        if (nPages == 2) {
            if (QAction* pFacing = FindAction(dlg, QPrintPreviewDialog::tr("Show facing pages")))
                pFacing->trigger();
            else if (pPreview)
                pPreview->setViewMode(QPrintPreviewWidget::FacingPagesView);
        }
        if (m_pfnRunPreviewDialog)
            m_pfnRunPreviewDialog(dlg);
        else
            dlg.exec();
        // Only a change is stored: with nPages 0 and a single page shown, max(1, 0) is 1, so it
        // stays 0; facing pages shown stores 2.
        if (pPreview) {
            const int nShown = pPreview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
            if (nShown != std::max(1, nPages))
                PrintSettings().m_nPreviewPages = nShown;
        }
    }
    // The preview's Print button may have printed.
    PrintSettings().ReplaceIfStuck();
    update();
}

void CVonnView::OnPrintSize() {
    CPrintSizeDlg dlg(this);
    // A scale of 1.5 gives "150"; 0.333 gives "33", which selects no entry.
    dlg.m_strSize = QString::number(int(m_fPrintScale * 100));
    // The dialog opens again until the input is valid or cancelled; LoadValues selects from
    // m_strSize on each pass.
    for (;;) {
        dlg.LoadValues();
        const int nResult = m_pfnRunPrintSizeDialog ? m_pfnRunPrintSizeDialog(dlg) : dlg.exec();
        if (nResult != QDialog::Accepted)
            return;
        // "150" gives 1.5 and is accepted. An empty m_strSize, when nothing was selected, reads as
        // 0, is refused, and the message is shown before the dialog opens again.
        const float fScale = float(double(LeadingInteger(dlg.m_strSize)) * 0.01);
        if (fScale > 0.0f && fScale < 320.0f) {
            m_fPrintScale = fScale;
            return;
        }
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error in Input"),
                        QStringLiteral("Please input a integer between 1 and 32000"),
                        QMessageBox::Ok, this);
        box.exec();
    }
}
