/*
 * Drives CSetupEngine through its pages with scripted user interfaces over a one-disk source
 * written into a temporary folder. The fixture writes Setup.ini, a 3000-byte data file and a small
 * shell script named kest; each test then runs the engine with a CFakeUi, whose answer lists pick
 * the buttons and whose m_astrLog records each page shown, or with a CUnattendedUi printing to a
 * file. Run sets the pause to zero and can replace the engine's free-space probe with a fixed
 * number. The tests check the page log or the printed lines, and the commands the program manager
 * received.
 */
#include "FakeUi.h"
#include "ProgManager.h"
#include "SetupEngine.h"
#include "SetupText.h"
#include "UnattendedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// One disk, an OriginalSize of 1000 and two entries, each installed under its own name.
const char kScript[] = "[General]\nDisks=1\nOriginalSize=1000\nInstallPath=kest\n\n"
                       "[Disk1]\na.bin a.bin\nkest kest\n";

class Flow : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(m_tmp.path()).mkpath("disk1");
        ASSERT_TRUE(WriteBytes(m_tmp.path() + "/disk1/Setup.ini", kScript));
        ASSERT_TRUE(WriteBytes(m_tmp.path() + "/disk1/a.bin", Pattern(3000)));
        ASSERT_TRUE(WriteBytes(m_tmp.path() + "/disk1/kest", "#!/bin/sh\nexit 0\n"));
    }
    // A negative nFree keeps the engine's own free-space probe; zero or more makes every path
    // report exactly that many free bytes.
    bool Run(CSetupUi& ui, qint64 nFree = -1) {
        CSetupEngine engine(&ui, &m_progManager, m_tmp.path() + "/disk1");
        engine.m_nPauseMs = 0;
        if (nFree >= 0)
            engine.m_freeBytes = [nFree](const QString&) { return nFree; };
        return engine.Run();
    }
    QString Dest() const { return m_tmp.path() + "/dest"; }

    QTemporaryDir m_tmp;
    // Declared after m_tmp, so the temporary folder exists when this initialiser takes its path,
    // and menu files stay inside it.
    CProgManager m_progManager{m_tmp.path() + "/data"};
};

TEST_F(Flow, QuitFromAPageOrABrokenScriptEndsIncomplete) {
    const QString incomplete = QStringLiteral("error:") + SetupText::kIncomplete;
    {
        // Escape on the welcome page, Resume, then Exit Setup.
        CFakeUi ui;
        ui.m_anWelcome = {2, 1001};
        ui.m_anQuit = {1013, 1001};
        EXPECT_FALSE(Run(ui));
        EXPECT_EQ(ui.m_astrLog,
                  QStringList({"licence", "welcome", "quit", "welcome", "quit", incomplete}));
    }
    // A missing disk section; a target name too long to fit, which would have cut its line
    // and dropped the entries after it.
    for (const QByteArray& script :
         {QByteArray("[General]\nDisks=2\nOriginalSize=1\nInstallPath=k\n[Disk1]\n"),
          "[General]\nDisks=1\nOriginalSize=1\nInstallPath=k\n[Disk1]\na.bin " +
              QByteArray(300, 'x') + "\nkest kest\n"}) {
        // Each broken script replaces the fixture's, and the engine must stop before showing any
        // page.
        ASSERT_TRUE(WriteBytes(m_tmp.path() + "/disk1/Setup.ini", script));
        CFakeUi ui;
        EXPECT_FALSE(Run(ui));
        EXPECT_EQ(ui.m_astrLog, QStringList({incomplete})) << "no page before the script";
    }
}

TEST_F(Flow, ExistingCopyBackReopensTheDestinationWithTheLastDirectory) {
    QDir().mkpath(Dest());
    ASSERT_TRUE(WriteBytes(Dest() + "/kest", "old"));
    CFakeUi ui;
    // The first destination page shows the script's default kest, the second the directory chosen
    // before it, as the log below expects.
    ui.m_astrDestinations = {Dest(), Dest()};
    ui.m_anExisting = {1011, 1000};
    EXPECT_TRUE(Run(ui));
    EXPECT_EQ(ui.m_astrLog, QStringList({"licence", "welcome", "destination:kest", "existing",
                                         "destination:" + Dest(), "existing", "installing:a.bin",
                                         "installing:kest", "done"}));
    EXPECT_EQ(ui.m_nSteps, 2);
    // Eight is the number of program-manager commands one Finish sends, so the group is written
    // once.
    EXPECT_EQ(m_progManager.ReceivedCommands().size(), 8);
}

TEST_F(Flow, NotEnoughSpaceAsksUntilTheUserQuits) {
    CFakeUi ui;
    ui.m_astrDestinations = {Dest()};
    ui.m_anDiskSpace = {1000, 1001, 1001};
    ui.m_anQuit = {1013, 1001};
    // 1000 * 1024 - 1 = 1,023,999 bytes is one byte short of 1000 KiB, so the OriginalSize of 1000
    // never fits and each retry shows the space page again.
    EXPECT_FALSE(Run(ui, 1000 * 1024 - 1));
    // mid(3) skips the licence, welcome and destination pages.
    EXPECT_EQ(ui.m_astrLog.mid(3),
              QStringList({"diskspace", "diskspace", "quit", "diskspace", "quit",
                           QStringLiteral("error:") + SetupText::kIncomplete}));
}

QStringList RunUnattended(const QString& strSource, const QString& strDest,
                          const QStringList& astrDisks, CProgManager* pProgManager, bool* pOk) {
    // The unattended interface writes to a temporary file, which is rewound and read back whole,
    // then split into lines with empty ones dropped.
    FILE* pOut = std::tmpfile();
    CUnattendedUi ui(strDest, astrDisks, pOut);
    CSetupEngine engine(&ui, pProgManager, strSource);
    engine.m_nPauseMs = 0;
    *pOk = engine.Run();
    std::rewind(pOut);
    QByteArray text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pOut)) > 0)
        text.append(buffer, static_cast<qsizetype>(n));
    std::fclose(pOut);
    return QString::fromLocal8Bit(text).split('\n', Qt::SkipEmptyParts);
}

TEST_F(Flow, UnattendedSaysWhatItDidAndEndsWithItsOutcome) {
    bool bOk = false;
    QStringList out = RunUnattended(m_tmp.path() + "/disk1", Dest(), {}, &m_progManager, &bOk);
    EXPECT_TRUE(bOk);
    // The expected lines use the absolute form of the destination.
    const QString dest = QDir(Dest()).absolutePath();
    EXPECT_EQ(out, QStringList({"Installing into " + dest, "Copied " + dest + "/a.bin",
                                "Copied " + dest + "/kest", SetupText::kDone}));

    // A missing source file: the file before it, its message, then the end.
    ASSERT_TRUE(QFile::remove(m_tmp.path() + "/disk1/a.bin"));
    out = RunUnattended(m_tmp.path() + "/disk1", Dest(), {}, &m_progManager, &bOk);
    EXPECT_FALSE(bOk);
    // The first run left a copy in place, so this run first reports replacing it before failing on
    // the missing file.
    EXPECT_EQ(out, QStringList({"Installing into " + dest, "Replacing the copy that is there",
                                SetupText::kCannotRead, SetupText::kIncomplete}));

    // A destination that cannot be created quits instead of asking forever.
    ASSERT_TRUE(WriteBytes(m_tmp.path() + "/file", "x"));
    // A path below a regular file can never be created, so the destination step has to give up.
    out = RunUnattended(m_tmp.path() + "/disk1", m_tmp.path() + "/file/sub", {}, &m_progManager,
                        &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_EQ(out,
              QStringList({SetupText::kCannotCreateDestination + (" " + m_tmp.path()) + "/file/sub",
                           SetupText::kIncomplete}));
}

} // namespace
