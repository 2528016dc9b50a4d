// Printing through a real print service: the private CUPS scheduler that
// tests/support/cups_scheduler.sh starts for this program, with cups-pdf queues that turn
// every job into a PDF file, which is then measured.
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "PdfPage.h"
#include "PrintSettings.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A job passes filters and Ghostscript before its PDF is complete.
constexpr int kJobTimeoutMs = 90000;

// Fixture for the print-service tests. It reads the service folder from KEST_CUPS_DIR, skips when
// the service wrote a reason to "unavailable", and saves a framed 300 x 200 circuit placed at
// (300, 200) to a temporary file for the command-line runs.
class CPrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strService = qEnvironmentVariable("KEST_CUPS_DIR");
        ASSERT_FALSE(m_strService.isEmpty()) << "run through ctest, which starts the service";
        const QByteArray unavailable =
            kest::test::ReadFileBytes(m_strService + QStringLiteral("/unavailable"));
        // An empty or missing "unavailable" file means the service is up; otherwise its text
        // becomes the skip reason.
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        ASSERT_TRUE(QFile::exists(m_strService + QStringLiteral("/cups.sock")));
        ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
        ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
        PrintSettings().Reset();
        m_pDoc = std::make_unique<CVonnDoc>();
        m_pDoc->OnNewDocument();
        kest::test::BuildFramedCircuit(*m_pDoc, QRect(300, 200, 300, 200));
        QString strError;
        m_strCircuit = m_dir.filePath(QStringLiteral("framed.kst"));
        ASSERT_TRUE(m_pDoc->OnSaveDocument(m_strCircuit, &strError)) << strError.toStdString();
    }
    void TearDown() override {
        PrintSettings().Reset();
        ProgramState().m_pfnShowMessage = nullptr;
    }

    // PDF names the queues have produced so far, sorted by name, so that tests can compare
    // snapshots taken before and after a job.
    QStringList Arrived() const {
        return QDir(m_strService + QStringLiteral("/out"))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    // Waits for one new, complete PDF beyond those in before; empty after the time limit.
    QString WaitForPdf(const QStringList& before) const {
        QElapsedTimer timer;
        timer.start();
        // Starting at -1 means the first read never counts as complete. A file read as 10,000
        // bytes ending in %%EOF is returned only when a later poll, 200 ms on, reads 10,000 bytes
        // again.
        qint64 nLastSize = -1;
        while (timer.elapsed() < kJobTimeoutMs) {
            for (const QString& strName : Arrived()) {
                if (before.contains(strName))
                    continue;
                const QString strPath = m_strService + QStringLiteral("/out/") + strName;
                const QByteArray bytes = kest::test::ReadFileBytes(strPath);
                // Complete once it ends its last section and stops growing.
                if (bytes.right(16).contains("%%EOF") && bytes.size() == nLastSize)
                    return strPath;
                nLastSize = bytes.size();
            }
            QTest::qWait(200);
        }
        return {};
    }
    using SRun = kest::test::SProgramRun;
    SRun RunKest(const QStringList& args) const { return kest::test::RunKestWithoutDisplay(args); }

    QTemporaryDir m_dir;
    QString m_strService;
    QString m_strCircuit;
    std::unique_ptr<CVonnDoc> m_pDoc;
    QStringList m_messages;
};

} // namespace

// Printing from the view goes through the real print dialog, which the hook shows and accepts with
// its default queue, kest-pdf. No message is shown, and the PDF holds the picture centred at 300 x
// 200.
TEST_F(CPrintQueueTest, PrintCommandPrintsOnThePageOfTheQueue) {
    CVonnView view(m_pDoc.get());
    view.resize(416, 336);
    view.show();
    view.OnInitialUpdate();
    view.m_nScreenDpiX = view.m_nScreenDpiY = 96;
    // The print dialog offers the queues of the service; the user takes the default one.
    QString strChosen;
    view.m_pfnRunPrintDialog = [&](QPrintDialog& dlg) {
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.accept();
        strChosen = dlg.printer()->printerName();
        return dlg.result();
    };
    // The snapshot lets WaitForPdf accept only the PDF from this job.
    const QStringList before = Arrived();
    view.OnCommand(Cmd::Print);
    EXPECT_EQ(strChosen, QStringLiteral("kest-pdf"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(' ').toStdString();
    const QString strPdf = WaitForPdf(before);
    ASSERT_FALSE(strPdf.isEmpty()) << "no PDF from the queue";
    kest::test::ExpectCentredPicture(strPdf, QSize(300, 200));
}

// "--print" and "/p" print to the default queue and "--print-to" to the named one. Each run exits
// 0 with nothing on stderr and yields one new PDF with the centred picture.
TEST_F(CPrintQueueTest, PrintSwitchesPrintToTheDefaultAndToANamedQueue) {
    for (const QStringList& args :
         {QStringList{QStringLiteral("--print"), m_strCircuit},
          QStringList{QStringLiteral("/p"), m_strCircuit},
          QStringList{QStringLiteral("--print-to"), QStringLiteral("kest-pdf"), m_strCircuit}}) {
        const QStringList before = Arrived();
        const SRun run = RunKest(args);
        EXPECT_EQ(run.nExit, 0) << args.join(' ').toStdString() << ": "
                                << run.stderrBytes.toStdString();
        EXPECT_TRUE(run.stderrBytes.isEmpty()) << run.stderrBytes.toStdString();
        const QString strPdf = WaitForPdf(before);
        ASSERT_FALSE(strPdf.isEmpty()) << "no PDF for " << args.join(' ').toStdString();
        kest::test::ExpectCentredPicture(strPdf, QSize(300, 200));
    }
}

TEST_F(CPrintQueueTest, StoppedRefusingAndUnknownQueuesPrintNothing) {
    struct SCase {
        const char* szQueue;
        const char* szReason;
    } cases[] = {{"kest-stopped", "The printer \"kest-stopped\" is stopped."},
                 {"kest-closed", "The printer \"kest-closed\" is not accepting jobs."},
                 {"kest-none", "There is no printer named \"kest-none\"."}};
    const QStringList before = Arrived();
    for (const SCase& c : cases) {
        const SRun run =
            RunKest({QStringLiteral("--print-to"), QString::fromLatin1(c.szQueue), m_strCircuit});
        // A stopped, a refusing and an unknown queue each make the program exit with 6. Stderr
        // then holds the fixed first line and the queue's reason, each ending in a newline.
        EXPECT_EQ(run.nExit, 6) << c.szQueue;
        EXPECT_EQ(run.stderrBytes, QByteArray("Could not start print job.\n") + c.szReason + '\n');
    }
    // The Print command says the same in a message box.
    CVonnView view(m_pDoc.get());
    // Print Direct in a view aimed at the stopped queue shows the same two lines as a message,
    // without the trailing newline.
    PrintSettings().Printer().setPrinterName(QStringLiteral("kest-stopped"));
    view.OnCommand(Cmd::PrintDirect);
    EXPECT_EQ(m_messages,
              QStringList(QStringLiteral(
                  "Could not start print job.\nThe printer \"kest-stopped\" is stopped.")));
    // Two seconds are allowed for a late job, and still no PDF beyond the starting snapshot has
    // arrived from any of the four attempts.
    QTest::qWait(2000);
    EXPECT_EQ(Arrived(), before);
}
