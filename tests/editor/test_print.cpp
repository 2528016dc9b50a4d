#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "PdfPage.h"
#include "PrintSettings.h"
#include "PrintSizeDlg.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers every message box that opens while it lives with its default button, noting each
// one as "caption|text".
class CMessageBoxAnswers {
public:
    CMessageBoxAnswers() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox || !pBox->isVisible() || !pBox->windowHandle())
                return;
            m_shown << pBox->windowTitle() + QLatin1Char('|') + pBox->text();
            QTest::keyClick(pBox->windowHandle(), Qt::Key_Return);
        });
        m_timer.start(10);
    }
    QStringList m_shown;

private:
    QTimer m_timer;
};

// A view on a circuit whose items span 300 x 200 pixels, and a printer that writes a PDF.
class CPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        PrintSettings().Reset();
        PrintSettings().m_nPreviewPages = 0;
        m_pDoc = std::make_unique<CVonnDoc>();
        m_pDoc->OnNewDocument();
        kest::test::BuildFramedCircuit(*m_pDoc, QRect(400, 300, 300, 200));
        m_pView = std::make_unique<CVonnView>(m_pDoc.get());
        m_pView->resize(416, 336);
        m_pView->show();
        m_pView->OnInitialUpdate();
        // The page sizes below are measured at 96 pixels per inch.
        m_pView->m_nScreenDpiX = m_pView->m_nScreenDpiY = 96;
    }
    void TearDown() override {
        m_pView.reset();
        PrintSettings().Reset();
        ProgramState().m_pfnShowMessage = nullptr;
    }
    // The shared printer, writing to a PDF file of the given name.
    QString PrintToPdf(const char* szName) {
        const QString strPdf = m_dir.filePath(QString::fromLatin1(szName));
        QPrinter& printer = PrintSettings().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strPdf);
        return strPdf;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CVonnDoc> m_pDoc;
    std::unique_ptr<CVonnView> m_pView;
    QStringList m_messages;
};

// The page as a preview shows it: where the page lies in the grab and where its dark pixels.
struct SPreviewShot {
    int nPages = 0;
    QRect rcPage;
    QRect rcDark;
};

SPreviewShot ShootPreview(QPrintPreviewDialog& dlg) {
    SPreviewShot shot;
    auto* pPreview = dlg.findChild<QPrintPreviewWidget*>();
    if (!pPreview)
        return shot;
    dlg.resize(900, 1200);
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    pPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    pPreview->fitInView();
    pPreview->updatePreview();
    QApplication::processEvents();
    shot.nPages = pPreview->pageCount();
    // The view's inside: grey around the page, which is the only pure white area.
    auto* pView = pPreview->findChild<QGraphicsView*>();
    if (!pView)
        return shot;
    const QImage image = pView->viewport()->grab().toImage();

    QImage white(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white.setPixel(x, y,
                           image.pixel(x, y) == qRgb(255, 255, 255) ? qRgb(0, 0, 0)
                                                                    : qRgb(255, 255, 255));
    shot.rcPage = kest::test::DarkBounds(white);
    shot.rcDark = kest::test::DarkBounds(image.copy(shot.rcPage));
    dlg.reject();
    return shot;
}

} // namespace

TEST_F(CPrintTest, PrintCommandsAreAlwaysEnabledInACircuitWindow) {
    for (int nId : {Cmd::Print, Cmd::PrintDirect, Cmd::PrintPreview, Cmd::PrintSize}) {
        EXPECT_TRUE(m_pView->HandlesCommand(nId)) << nId;
        EXPECT_TRUE(m_pView->IsCommandEnabled(nId)) << nId;
    }
    m_pView->OnRun();
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::Print));
    m_pView->OnConstruct();
}

TEST_F(CPrintTest, PrintSizeOpensOnTheScaleAndCancelKeepsIt) {
    m_pView->m_fPrintScale = 0.75f;
    QString strShown;
    m_pView->m_pfnRunPrintSizeDialog = [&](CPrintSizeDlg& dlg) {
        strShown = dlg.SizeList()->currentText();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Print Size"));
        EXPECT_EQ(dlg.SizeList()->count(), 8);
        dlg.SizeList()->setCurrentIndex(7);
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::PrintSize);
    EXPECT_EQ(strShown, QStringLiteral("75"));
    EXPECT_EQ(m_pView->m_fPrintScale, 0.75f);
}

TEST_F(CPrintTest, PrintSizeRefusesWhatIsOutOfRangeAndAsksAgain) {
    // Each showing of the dialog takes the next entry, as if the list had offered it.
    struct SStep {
        const char* szEntry;
        bool bAccepted;
        float fScale;
    } steps[] = {{"32000", false, 0},   {"0", false, 0},    {"abc", false, 0},
                 {"-5", false, 0},      {"1", true, 0.01f}, {"31999", true, 319.99f},
                 {"150 %", true, 1.5f}, {"25", true, 0.25f}};
    for (const SStep& s : steps) {
        int nShown = 0;
        m_pView->m_pfnRunPrintSizeDialog = [&](CPrintSizeDlg& dlg) {
            if (++nShown > 2)
                return int(QDialog::Rejected);
            dlg.m_strSize = QString::fromLatin1(s.szEntry);
            return int(QDialog::Accepted);
        };
        m_pView->m_fPrintScale = 1.0f;
        CMessageBoxAnswers answers;
        m_pView->OnCommand(Cmd::PrintSize);
        if (s.bAccepted) {
            EXPECT_EQ(nShown, 1) << s.szEntry;
            EXPECT_EQ(m_pView->m_fPrintScale, s.fScale) << s.szEntry;
            EXPECT_TRUE(answers.m_shown.isEmpty()) << s.szEntry;
        } else {
            // Refused: the message, then the dialog again (cancelled here); the scale stays.
            EXPECT_EQ(nShown, 3) << s.szEntry;
            EXPECT_EQ(m_pView->m_fPrintScale, 1.0f) << s.szEntry;
            EXPECT_EQ(
                answers.m_shown,
                QStringList(
                    2, QStringLiteral("Error in Input|Please input a integer between 1 and 32000")))
                << s.szEntry;
        }
    }
    // After 1 %, the dialog opens on the first entry that begins with "1".
    m_pView->m_fPrintScale = 0.01f;
    QString strShown;
    m_pView->m_pfnRunPrintSizeDialog = [&](CPrintSizeDlg& dlg) {
        strShown = dlg.SizeList()->currentText();
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::PrintSize);
    EXPECT_EQ(strShown, QStringLiteral("100"));
}

TEST_F(CPrintTest, PrintSizeWithTheKeysAndNeverSaved) {
    const QByteArray before = m_pDoc->SaveToBytes();
    // The real dialog: two steps down from 100 % and Return.
    QTimer::singleShot(0, [] {
        auto* pDlg = qobject_cast<CPrintSizeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg));
        EXPECT_EQ(pDlg->SizeList()->currentText(), QStringLiteral("100"));
        QTest::keyClick(pDlg->windowHandle(), Qt::Key_Down);
        QTest::keyClick(pDlg->windowHandle(), Qt::Key_Down);
        QTest::keyClick(pDlg->windowHandle(), Qt::Key_Return);
    });
    m_pView->OnCommand(Cmd::PrintSize);
    EXPECT_EQ(m_pView->m_fPrintScale, 1.5f);
    // The scale belongs to the window: the circuit is unchanged, and a new window prints at
    // 100 %.
    EXPECT_EQ(m_pDoc->SaveToBytes(), before);
    EXPECT_FALSE(m_pDoc->IsModified());
    CVonnView other(m_pDoc.get());
    EXPECT_EQ(other.m_fPrintScale, 1.0f);
}

TEST_F(CPrintTest, PrintShowsTheDialogThenPrintsOnePage) {
    const QString strPdf = PrintToPdf("print.pdf");
    // Cancelled: nothing is printed.
    m_pView->m_pfnRunPrintDialog = [](QPrintDialog&) { return int(QDialog::Rejected); };
    m_pView->OnCommand(Cmd::Print);
    EXPECT_FALSE(QFile::exists(strPdf));

    // The real dialog, accepted with Return: one page, at the view's scale, centred.
    int nMin = 0, nMax = 0;
    m_pView->m_pfnRunPrintDialog = [&](QPrintDialog& dlg) {
        nMin = dlg.minPage();
        nMax = dlg.maxPage();
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.accept();
        return dlg.result();
    };
    m_pView->m_fPrintScale = 1.5f;
    m_pView->OnCommand(Cmd::Print);
    EXPECT_EQ(nMin, 1);
    EXPECT_EQ(nMax, 1);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(' ').toStdString();
    kest::test::ExpectCentredPicture(strPdf, QSize(300, 200), 1.5f);

    // Print direct: the same page without the dialog.
    QFile::remove(strPdf);
    m_pView->m_pfnRunPrintDialog = [](QPrintDialog&) -> int {
        ADD_FAILURE() << "no dialog for Print direct";
        return QDialog::Rejected;
    };
    m_pView->m_fPrintScale = 1.0f;
    m_pView->OnCommand(Cmd::PrintDirect);
    kest::test::ExpectCentredPicture(strPdf, QSize(300, 200));
}

TEST_F(CPrintTest, OnlyTheItemsAndTheirStatesArePrinted) {
    const QString strPdf = PrintToPdf("states.pdf");
    // Outlines, a rubber band, a wire being drawn and running readings are the view's; a
    // selected wire is the circuit's.
    m_pView->m_pOutlines->Add(CRect(390, 290, 720, 520));
    m_pView->m_bRubberBand = 1;
    m_pView->m_rcRubberBand = CRect(380, 280, 730, 530);
    m_pView->m_bWireRubber = 1;
    m_pView->m_ptWireSource = QPoint(410, 310);
    m_pView->m_ptWireEnd = QPoint(690, 490);
    m_pView->OnCommand(Cmd::PrintDirect);
    kest::test::ExpectCentredPicture(strPdf, QSize(300, 200));
    EXPECT_FALSE(kest::test::HasRedPixels(kest::test::RasterisePdfPage(strPdf, 96, 1, false)));

    (*m_pDoc->m_pWires->begin())->m_nState = CWire::Selected;
    m_pView->OnCommand(Cmd::PrintDirect);
    EXPECT_TRUE(kest::test::HasRedPixels(kest::test::RasterisePdfPage(strPdf, 96, 1, false)));
}

TEST_F(CPrintTest, PreviewShowsOnePageWithThePrintoutsPlacement) {
    const QString strPdf = PrintToPdf("preview.pdf");
    for (float fScale : {1.0f, 2.5f}) {
        m_pView->m_fPrintScale = fScale;
        SPreviewShot shot;
        m_pView->m_pfnRunPreviewDialog = [&](QPrintPreviewDialog& dlg) {
            shot = ShootPreview(dlg);
            return int(QDialog::Rejected);
        };
        m_pView->OnCommand(Cmd::PrintPreview);
        EXPECT_FALSE(QFile::exists(strPdf)) << "a preview prints nothing";
        EXPECT_EQ(shot.nPages, 1);
        ASSERT_GT(shot.rcPage.width(), 300);
        ASSERT_FALSE(shot.rcDark.isEmpty());

        // The preview's own Print button prints through the same path as Print.
        m_pView->OnPreviewPaint(&PrintSettings().Printer());
        const QImage page = kest::test::RasterisePdfPage(strPdf, 96);
        const QRect rcPrinted = kest::test::DarkBounds(page);
        QFile::remove(strPdf);
        // The same place and size, as fractions of the page; the preview's page is smaller,
        // so one of its pixels is the tolerance.
        const double fTolerance = 1.5 / shot.rcPage.height();
        auto fraction = [](int n, int nWhole) { return double(n) / nWhole; };
        EXPECT_NEAR(fraction(shot.rcDark.left(), shot.rcPage.width()),
                    fraction(rcPrinted.left(), page.width()), fTolerance);
        EXPECT_NEAR(fraction(shot.rcDark.top(), shot.rcPage.height()),
                    fraction(rcPrinted.top(), page.height()), fTolerance);
        EXPECT_NEAR(fraction(shot.rcDark.width(), shot.rcPage.width()),
                    fraction(rcPrinted.width(), page.width()), fTolerance);
        EXPECT_NEAR(fraction(shot.rcDark.height(), shot.rcPage.height()),
                    fraction(rcPrinted.height(), page.height()), fTolerance);
    }
}

TEST_F(CPrintTest, PreviewOpensWithThePagesLastShown) {
    auto viewMode = [](QPrintPreviewDialog& dlg) {
        return dlg.findChild<QPrintPreviewWidget*>()->viewMode();
    };
    auto trigger = [](QPrintPreviewDialog& dlg, const char* szText) {
        for (QAction* pAction : dlg.findChildren<QAction*>())
            if (pAction->text() == QPrintPreviewDialog::tr(szText))
                pAction->trigger();
    };
    // Never chosen: one page, and nothing to keep when the user changes nothing.
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
    m_pView->m_pfnRunPreviewDialog = [&](QPrintPreviewDialog& dlg) {
        mode = viewMode(dlg);
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::PrintPreview);
    EXPECT_EQ(mode, QPrintPreviewWidget::SinglePageView);
    EXPECT_EQ(PrintSettings().m_nPreviewPages, 0);

    // Two pages chosen, kept, and shown next time; then back to one.
    m_pView->m_pfnRunPreviewDialog = [&](QPrintPreviewDialog& dlg) {
        trigger(dlg, "Show facing pages");
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::PrintPreview);
    EXPECT_EQ(PrintSettings().m_nPreviewPages, 2);
    m_pView->m_pfnRunPreviewDialog = [&](QPrintPreviewDialog& dlg) {
        mode = viewMode(dlg);
        trigger(dlg, "Show single page");
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::PrintPreview);
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
    EXPECT_EQ(PrintSettings().m_nPreviewPages, 1);
}

TEST_F(CPrintTest, NoPrinterGivesTheFrameworksMessage) {
    // This test program has no print service (see its CUPS_SERVER): there is no printer.
    PrintSettings().Reset();
    const QByteArray before = m_pDoc->SaveToBytes();
    m_pView->OnCommand(Cmd::PrintDirect);
    EXPECT_EQ(m_messages,
              QStringList(QStringLiteral("Could not start print job.\nNo printer is set up.")));
    // An output file that cannot be written is no better.
    m_messages.clear();
    PrintToPdf("no-such-folder/out.pdf");
    m_pView->OnCommand(Cmd::PrintDirect);
    EXPECT_EQ(m_messages, QStringList(QStringLiteral("Could not start print job.\nCannot write %1.")
                                          .arg(m_dir.filePath("no-such-folder/out.pdf"))));
    EXPECT_EQ(m_pDoc->SaveToBytes(), before);
    // Failed jobs leave the printer usable.
    m_messages.clear();
    const QString strPdf = PrintToPdf("after.pdf");
    m_pView->OnCommand(Cmd::PrintDirect);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(' ').toStdString();
    kest::test::ExpectCentredPicture(strPdf, QSize(300, 200));
}
