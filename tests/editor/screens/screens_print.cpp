// Screenshots of printing for a reviewer, under a virtual display: the print preview of a
// circuit at 100 % and at 200 %, and the Print Size dialog over its window.
//   kest_screens_print OUT_FOLDER CIRCUIT.kst
#include "CommandIds.h"
#include "PrintSettings.h"
#include "PrintSizeDlg.h"
#include "ProgramState.h"
#include "Screenshots.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

using kest::test::GrabScreen;
using kest::test::Settle;

// Opens the circuit, shows it in a 700 x 500 view and saves three screenshots into OUT_FOLDER.
// Wrong arguments exit with 2, an unreadable circuit with 1 and its error, and a failed grab with
// 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER CIRCUIT.kst\n", argv[0]);
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    const QString strCircuit = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(strOut);
    ProgramState().InitProgramFolder();
    CVonnDoc doc;
    QString strError;
    if (!doc.OnOpenDocument(strCircuit, &strError)) {
        std::fprintf(stderr, "%s\n", qPrintable(strError));
        return 1;
    }
    const QString strBase = QFileInfo(strCircuit).completeBaseName();
    CVonnView view(&doc);
    view.setWindowTitle(doc.GetTitle());
    view.setGeometry(20, 20, 700, 500);
    view.show();
    view.OnInitialUpdate();
    // The preview shows the page that the default printer, or else a PDF file, prints on.
    QPrinter& printer = PrintSettings().Printer();
    // When the default output is a PDF file and not a printer, an output file name in the output
    // folder is set so the preview has a page to show.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(QDir(strOut).filePath(QStringLiteral("unused.pdf")));
    Settle(300);

    int nShot = 0;
    bool bOk = true;
    // Each scale gets its own preview. The hook places and shows the dialog, grabs it and rejects
    // it, producing names such as OUT/1-preview-lamp-100.png and then 2-preview-lamp-200.png for
    // lamp.kst.
    for (float fScale : {1.0f, 2.0f}) {
        view.m_fPrintScale = fScale;
        view.m_pfnRunPreviewDialog = [&](QPrintPreviewDialog& dlg) {
            dlg.setGeometry(60, 40, 1100, 820);
            dlg.show();
            Settle(800);
            bOk &= GrabScreen(QStringLiteral("%1/%2-preview-%3-%4.png")
                                  .arg(strOut)
                                  .arg(++nShot)
                                  .arg(strBase)
                                  .arg(int(fScale * 100)));
            dlg.reject();
            return int(QDialog::Rejected);
        };
        view.OnCommand(Cmd::PrintPreview);
    }
    // The Print Size dialog is centred on the view with its size list dropped open, shot as the
    // third picture, "3-print-size.png", and then rejected.
    view.m_pfnRunPrintSizeDialog = [&](CPrintSizeDlg& dlg) {
        dlg.show();
        dlg.move(view.geometry().center() - dlg.rect().center());
        dlg.SizeList()->showPopup();
        Settle(500);
        bOk &= GrabScreen(QStringLiteral("%1/%2-print-size.png").arg(strOut).arg(++nShot));
        dlg.SizeList()->hidePopup();
        return int(QDialog::Rejected);
    };
    view.OnCommand(Cmd::PrintSize);
    // bOk is false if any of the three grabs failed, which gives exit status 1.
    return bOk ? 0 : 1;
}
