// The print switches of kest, run as a user runs them: the real program, with no display.
#include "AppFixture.h"
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "PdfPage.h"
#include "PrintSettings.h"
#include "TestSupport.h"
#include "VonnDoc.h"

#include <QApplication>
#include <QFile>
#include <QPageSetupDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The longest wait, in milliseconds, for a started kest to finish.
constexpr int kProgramTimeoutMs = 60000;

using SRun = kest::test::SProgramRun;

// kest with no display at all and no print service: the print switches need neither.
SRun RunKest(const QStringList& args) {
    // The print-service socket path lies under a folder that does not exist, so no print service
    // can be reached.
    return kest::test::RunKestWithoutDisplay(args, QStringLiteral("/nonexistent/kest/cups.sock"));
}

// Gives each test its own temporary folder. Save writes a document there, reports its error text
// if that fails, and returns the path either way.
class PrintCommandTest : public ::testing::Test {
protected:
    // If the temporary folder could not be made, the test stops here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char* szName) const { return m_dir.filePath(QString::fromLatin1(szName)); }
    QString Save(CVonnDoc& doc, const char* szName) const {
        QString strError;
        EXPECT_TRUE(doc.OnSaveDocument(Path(szName), &strError)) << strError.toStdString();
        return Path(szName);
    }
    QString SaveFramed(const char* szName, const QRect& rcFrame) const {
        CVonnDoc doc;
        kest::test::BuildFramedCircuit(doc, rcFrame);
        return Save(doc, szName);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PrintCommandTest, PrintsIntoAPdfWithoutADisplay) {
    // Near the origin and far from it, the picture's size and centring are the same.
    for (const QRect& rcFrame : {QRect(0, 0, 300, 200), QRect(900, 1000, 321, 123)}) {
        // The second pass writes over framed.kst and out.pdf from the first.
        const QString strCircuit = SaveFramed("framed.kst", rcFrame);
        const SRun run = RunKest({QStringLiteral("--print-to"), Path("out.pdf"), strCircuit});
        // Success means exit code 0 and nothing written to either output stream.
        EXPECT_EQ(run.nExit, 0) << run.stderrBytes.toStdString();
        EXPECT_TRUE(run.stderrBytes.isEmpty()) << run.stderrBytes.toStdString();
        EXPECT_TRUE(run.stdoutBytes.isEmpty());
        kest::test::ExpectCentredPicture(Path("out.pdf"), rcFrame.size());
    }
    // A relative name, written over an older file; and the empty circuit's blank page.
    CVonnDoc empty;
    const QString strEmpty = Save(empty, "empty.kst");
    // This run starts kest directly in the temporary folder, so the relative names resolve there,
    // and uses the short -pt switch. DISPLAY is removed from its environment.
    QProcess kest;
    kest.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    kest.setProcessEnvironment(env);
    kest.start(kest::test::BinPath(QStringLiteral("kest")),
               {QStringLiteral("-pt"), QStringLiteral("out.pdf"), QStringLiteral("empty.kst")});
    ASSERT_TRUE(kest.waitForFinished(kProgramTimeoutMs));
    EXPECT_EQ(kest.exitCode(), 0) << kest.readAllStandardError().toStdString();
    // Rasterised at 96 dpi, the single page has no dark pixels.
    EXPECT_EQ(kest::test::PdfPageCount(Path("out.pdf")), 1);
    EXPECT_TRUE(
        kest::test::DarkBounds(kest::test::RasterisePdfPage(Path("out.pdf"), 96)).isEmpty());
    // The PDF must match the saved circuit in whether others may read it.
    EXPECT_EQ(QFile::permissions(Path("out.pdf")) & QFile::ReadOther,
              QFile::permissions(strEmpty) & QFile::ReadOther);
}

TEST_F(PrintCommandTest, UnreadableCircuitsAndBadUsageAnswerAsNetlistDoes) {
    QFile junk(Path("junk.kst"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a circuit at all");
    junk.close();
    QFile old(Path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older printout");
    old.close();
    // old.pdf is the output in most cases, and its content is checked afterwards.
    const QString strGood = SaveFramed("good.kst", QRect(10, 10, 300, 200));
    const QByteArray usage = "usage: kest --print CIRCUIT.kst\n"
                             "       kest --print-to PRINTER CIRCUIT.kst\n"
                             "       kest --print-to OUT.pdf CIRCUIT.kst\n";
    const struct {
        QStringList args;
        int nExit;
        // An empty message accepts any output that starts with "Cannot write" or "Could not start
        // print job.".
        QByteArray message; // empty: any message
    } cases[] = {
        {{"--print-to", Path("old.pdf"), Path("missing.kst")}, 2, "Failed to open document.\n"},
        {{"--print-to", Path("old.pdf"), Path("junk.kst")}, 2, "Unexpected file format.\n"},
        {{"--print-to", Path("old.pdf"), m_dir.path()}, 2, "Failed to open document.\n"},
        {{"--print-to", Path("old.pdf")}, 2, usage},
        {{"--print-to", Path("old.pdf"), strGood, "extra"}, 2, usage},
        {{"--print", "--print-to", Path("old.pdf"), strGood}, 2, usage},
        {{"--print"}, 2, usage},
        // A PDF that cannot be written: a missing folder, or a folder in its place.
        {{"--print-to", Path("no-folder/out.pdf"), strGood}, 5, {}},
        {{"--print-to", m_dir.path() + QStringLiteral("/"), strGood}, 5, {}},
    };
    for (const auto& c : cases) {
        const SRun run = RunKest(c.args);
        EXPECT_EQ(run.nExit, c.nExit) << c.args.join(' ').toStdString();
        if (c.message.isEmpty())
            EXPECT_TRUE(run.stderrBytes.startsWith("Cannot write") ||
                        run.stderrBytes.startsWith("Could not start print job."))
                << run.stderrBytes.toStdString();
        else // the message's first line, then the file and its cause where there is one
            EXPECT_TRUE(run.stderrBytes.startsWith(c.message))
                << c.args.join(' ').toStdString() << ": " << run.stderrBytes.toStdString();
    }
    // No failed run may change old.pdf, and the missing folder must not be created.
    EXPECT_EQ(kest::test::ReadFileBytes(Path("old.pdf")), QByteArray("an older printout"));
    EXPECT_FALSE(QFile::exists(Path("no-folder")));
    // Nothing is left beside the file either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(PrintCommandTest, NoPrinterIsAClearFailureNeverAHang) {
    const QString strGood = SaveFramed("good.kst", QRect(10, 10, 300, 200));
    const struct {
        QStringList args;
        QByteArray message;
    } cases[] = {
        {{"--print", strGood}, "Could not start print job.\nNo printer is set up.\n"},
        {{"/p", strGood}, "Could not start print job.\nNo printer is set up.\n"},
        {{"--print-to", "lab-printer", strGood},
         "Could not start print job.\nThere is no printer named \"lab-printer\".\n"},
    };
    // With no print service, each case must end with exit code 6 and exactly its message. /p is
    // accepted as another spelling of --print.
    for (const auto& c : cases) {
        const SRun run = RunKest(c.args);
        EXPECT_EQ(run.nExit, 6) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.stderrBytes, c.message);
    }
}

TEST_F(CAppTest, PrintSetupSetsThePageThatCircuitsPrintOn) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    const QPrinter* pShown = nullptr;
    // The zero-delay timer fires once the page-setup dialog's modal loop is running. It records
    // the printer the dialog edits and rejects it.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        pShown = pDlg->printer();
        pDlg->reject();
    });
    EXPECT_TRUE(m_pApp->MainFrame()->ExecuteCommand(Cmd::PrintSetup));
    // The dialog must edit the shared print settings' printer itself.
    EXPECT_EQ(pShown, &PrintSettings().Printer());
}

TEST_F(CAppTest, PreviewPagesComesFromAndGoesToTheProfile) {
    // The profile is written under config/kest in the temporary folder before the program starts.
    QDir().mkpath(m_dir.path() + QStringLiteral("/config/kest"));
    QFile profile(m_dir.path() + QStringLiteral("/config/kest/kest.ini"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("[Settings]\nPreviewPages=2\n");
    profile.close();
    ASSERT_EQ(Start(), CVonnApp::Started);
    EXPECT_EQ(PrintSettings().m_nPreviewPages, 2);
    EXPECT_EQ(m_pApp->PreviewPages(), 2);
    // After the value changes, SaveProfile must write it back into the Settings section.
    PrintSettings().m_nPreviewPages = 1;
    m_pApp->SaveProfile();
    EXPECT_TRUE(ProfileText().contains(QStringLiteral("[Settings]\nPreviewPages=1\n")))
        << ProfileText().toStdString();
}
