/*
 * Tests CSetupEngine's copy stage in a temporary folder holding two disk folders and a
 * destination, driven by a CFakeUi that counts progress steps, logs messages and prompts, and can
 * abort at a chosen event. CopyFile copies one source name from the current disk folder to a
 * target name under m_strDestination and returns a result code. CopyFiles walks the per-disk name
 * lists, prompts for each later disk, stops at the first failure and shows its message. The cases
 * cover chunked progress, expansion of sources such as sample.tx_, refusal of paths that leave the
 * disk or the destination, and keeping an existing target when a copy fails.
 */
#include "FakeUi.h"
#include "SetupEngine.h"
#include "SetupText.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kest::test::DataPath;
using kest::test::ReadFileBytes;

// A disk folder, a destination and an engine set up for a 1000 KB installation.
class CopyStage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        QDir(m_tmp.path()).mkpath("disk1");
        QDir(m_tmp.path()).mkpath("disk2");
        QDir(m_tmp.path()).mkpath("dest");
        m_engine.m_strDestination = m_tmp.path() + "/dest";
        m_engine.m_nInstalledSize = 1000;
        // A 10240-byte chunk makes the number of reads, and so of progress steps, predictable from
        // the file size.
        m_engine.m_nChunkSize = 10240;
    }
    // Disk folders end with a slash, matching the form the engine keeps in m_strSourceFolder and
    // shows in prompts.
    QString Disk(int n) const { return m_tmp.path() + QStringLiteral("/disk%1/").arg(n); }
    QString Dest(const QString& name) const { return m_tmp.path() + "/dest/" + name; }

    QTemporaryDir m_tmp;
    CFakeUi m_ui;
    // Declared after m_tmp, so the temporary folder exists when this initializer reads its path
    // (members initialise in declaration order).
    CSetupEngine m_engine{&m_ui, nullptr, m_tmp.path() + "/disk1"};
};

TEST_F(CopyStage, ChunksStepTheBarOncePerReadIncludingTheEmptyLast) {
    const struct {
        int m_nBytes;
        int m_nSteps;
    } cases[] = {{25600, 3}, {20480, 3}, {0, 1}, {10239, 1}};
    for (const auto& c : cases) {
        const QByteArray data = Pattern(c.m_nBytes, c.m_nBytes);
        ASSERT_TRUE(WriteBytes(Disk(1) + "file.bin", data));
        // Reset for each case, so the counts do not add up across cases.
        m_ui.m_nSteps = 0;
        EXPECT_EQ(m_engine.CopyFile("file.bin", "file.bin"), CSetupEngine::kCopied);
        EXPECT_EQ(m_ui.m_nSteps, c.m_nSteps) << c.m_nBytes;
        EXPECT_EQ(ReadFileBytes(Dest("file.bin")), data) << c.m_nBytes;
    }
}

TEST_F(CopyStage, ExpandsIntoSubfoldersAndMarksProgramsExecutable) {
    ASSERT_TRUE(QFile::copy(DataPath("setup/sample.tx_"), Disk(1) + "drag.wa_"));
    // Backslashes in the target name act as folder separators, and the missing folders sound/deep
    // are created.
    EXPECT_EQ(m_engine.CopyFile("drag.wa_", "sound\\deep\\drag.wav"), CSetupEngine::kCopied);
    EXPECT_EQ(ReadFileBytes(Dest("sound/deep/drag.wav")),
              ReadFileBytes(DataPath("setup/sample.txt")));
    EXPECT_FALSE(QFileInfo(Dest("sound/deep/drag.wav")).isExecutable());

    // The literal is split so that the E is not read as part of the \x7f hex escape; a file
    // starting with these bytes is marked executable, while the text file above is not.
    ASSERT_TRUE(WriteBytes(Disk(1) + "prog", "\x7f"
                                             "ELF and the rest"));
    EXPECT_EQ(m_engine.CopyFile("prog", "prog"), CSetupEngine::kCopied);
    EXPECT_TRUE(QFileInfo(Dest("prog")).isExecutable());
}

TEST_F(CopyStage, ResultCodesForEachFailure) {
    ASSERT_TRUE(WriteBytes(Disk(1) + "ok.bin", Pattern(30000)));
    ASSERT_TRUE(QFile::copy(DataPath("setup/truncated.tx_"), Disk(1) + "cut.tx_"));
    EXPECT_EQ(m_engine.CopyFile("missing.bin", "missing.bin"), CSetupEngine::kCannotOpenSource);
    EXPECT_EQ(m_engine.CopyFile("cut.tx_", "cut.txt"), CSetupEngine::kCannotReadSource);
    // A target that climbs out of the destination is refused, and nothing is created in the parent
    // folder.
    EXPECT_EQ(m_engine.CopyFile("ok.bin", "..\\escaped.bin"), CSetupEngine::kCannotCreateTarget);
    EXPECT_FALSE(QFile::exists(m_tmp.path() + "/escaped.bin"));
    EXPECT_EQ(m_engine.CopyFile("ok.bin", "/tmp/escaped.bin"), CSetupEngine::kCannotCreateTarget);

    // A plain file where a folder must go: the target cannot be created.
    ASSERT_TRUE(WriteBytes(Dest("sound"), "x"));
    EXPECT_EQ(m_engine.CopyFile("ok.bin", "sound/a.bin"), CSetupEngine::kCannotCreateTarget);

    // A full disk: the write fails.
    {
        // The file-size limit of 20000 is below ok.bin's 30000 bytes, so the write fails part way;
        // the partial target is removed, as the check after the block shows.
        const kest::test::CFileSizeLimit full(20000);
        EXPECT_EQ(m_engine.CopyFile("ok.bin", "full.bin"), CSetupEngine::kCannotWriteTarget);
    }
    EXPECT_FALSE(QFile::exists(Dest("full.bin")));
}

// Reinstalling over a working installation: a file whose copy fails or is aborted leaves
// the old one as it was, and nothing beside it.
TEST_F(CopyStage, FailedOrAbortedCopiesKeepTheOldFile) {
    const QByteArray old = "the library that worked";
    ASSERT_TRUE(WriteBytes(Disk(1) + "big.bin", Pattern(50000)));
    ASSERT_TRUE(QFile::copy(DataPath("setup/truncated.tx_"), Disk(1) + "libkest.s_"));
    const struct {
        const char* m_pszSource;
        int m_nAbortAt;
        long long m_nFileLimit;
        int m_nResult;
    } cases[] = {
        {"libkest.s_", 0, 0, CSetupEngine::kCannotReadSource}, // a corrupted disk file
        {"big.bin", 2, 0, CSetupEngine::kAborted},
        {"big.bin", 0, 30000, CSetupEngine::kCannotWriteTarget}, // the disk fills up
    };
    for (const auto& c : cases) {
        // The old file is written again before each case, so every case starts from the same
        // working installation.
        ASSERT_TRUE(WriteBytes(Dest("libkest.so"), old));
        CFakeUi ui;
        ui.m_nAbortAtEvent = c.m_nAbortAt;
        // A fresh UI and engine per case, so abort counters and engine state do not carry over.
        CSetupEngine engine(&ui, nullptr, Disk(1));
        engine.m_strDestination = m_tmp.path() + "/dest";
        engine.m_nChunkSize = 10240;
        std::optional<kest::test::CFileSizeLimit> full;
        if (c.m_nFileLimit > 0)
            full.emplace(c.m_nFileLimit);
        EXPECT_EQ(engine.CopyFile(c.m_pszSource, "libkest.so"), c.m_nResult) << c.m_pszSource;
        // The limit is lifted before reading back, so the checks are not constrained by it.
        full.reset();
        EXPECT_EQ(ReadFileBytes(Dest("libkest.so")), old) << c.m_pszSource;
        // Hidden files are listed too, so a leftover temporary file beside the target would fail
        // the check.
        EXPECT_EQ(QDir(m_tmp.path() + "/dest").entryList(QDir::Files | QDir::Hidden),
                  QStringList{"libkest.so"});
    }
    // With no failure, the shared engine does replace the old file.
    EXPECT_EQ(m_engine.CopyFile("big.bin", "libkest.so"), CSetupEngine::kCopied);
    EXPECT_EQ(ReadFileBytes(Dest("libkest.so")), Pattern(50000));
}

// Links already in the destination are never written through: a folder link makes the
// target impossible to create, a file link is replaced by the file. Sources stay on the disk.
TEST_F(CopyStage, NothingIsWrittenOutsideTheDestinationNorReadOutsideTheDisk) {
    QDir(m_tmp.path()).mkpath("outside");
    const QString outside = m_tmp.path() + "/outside/";
    ASSERT_TRUE(WriteBytes(outside + "kest.html", "someone else's file"));
    ASSERT_TRUE(WriteBytes(Disk(1) + "page.htm", "the help page"));
    ASSERT_TRUE(QFile::link(m_tmp.path() + "/outside", Dest("examples")));
    ASSERT_TRUE(QFile::link(outside + "kest.html", Dest("kest.html")));
    QDir().mkpath(Dest("sound"));
    // A link one folder deep checks that links on an inner part of a target path are also refused.
    ASSERT_TRUE(QFile::link(m_tmp.path() + "/outside", Dest("sound/deep")));

    EXPECT_EQ(m_engine.CopyFile("page.htm", "examples\\a.kst"), CSetupEngine::kCannotCreateTarget);
    EXPECT_EQ(m_engine.CopyFile("page.htm", "sound/deep/b.wav"), CSetupEngine::kCannotCreateTarget);
    // The file link is replaced by a real file; the file it pointed to keeps its contents.
    EXPECT_EQ(m_engine.CopyFile("page.htm", "kest.html"), CSetupEngine::kCopied);
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"kest.html"});
    EXPECT_EQ(ReadFileBytes(outside + "kest.html"), "someone else's file");
    EXPECT_FALSE(QFileInfo(Dest("kest.html")).isSymLink());
    EXPECT_EQ(ReadFileBytes(Dest("kest.html")), "the help page");

    // Source names that leave the disk folder are refused, not read.
    const struct {
        const char* m_pszSource;
    } sources[] = {{"..\\outside\\kest.html"}, {"../outside/kest.html"}, {"/etc/passwd"}};
    for (const auto& s : sources) {
        // Each source that leaves the disk folder returns kCannotOpenSource, and no target is
        // created.
        EXPECT_EQ(m_engine.CopyFile(s.m_pszSource, "copied.txt"), CSetupEngine::kCannotOpenSource)
            << s.m_pszSource;
        EXPECT_FALSE(QFile::exists(Dest("copied.txt")));
    }
}

TEST_F(CopyStage, SecondDiskComesFromThePromptedFolder) {
    ASSERT_TRUE(WriteBytes(Disk(1) + "a.bin", Pattern(100, 1)));
    ASSERT_TRUE(WriteBytes(Disk(2) + "b.bin", Pattern(100, 2)));
    m_engine.m_nDisks = 2;
    m_engine.m_aSourceNames = {{"a.bin"}, {"b.bin"}};
    m_engine.m_aTargetNames = {{"a.bin"}, {"sub\\b.bin"}};
    // Exit Setup at the prompt, then Resume, then the folder without its trailing slash.
    m_ui.m_astrDiskFolders = {QString(), m_tmp.path() + "/disk2"};
    m_ui.m_anQuit = {1013};
    EXPECT_TRUE(m_engine.CopyFiles());
    // After the quit, the prompt for the next disk is shown again, and the second disk's file is
    // copied from the folder that was given.
    EXPECT_EQ(m_ui.m_astrLog, QStringList({"installing:a.bin", "nextdisk:" + Disk(1), "quit",
                                           "nextdisk:" + Disk(1), "installing:b.bin"}));
    // The chosen folder is stored with a trailing slash added.
    EXPECT_EQ(m_engine.m_strSourceFolder, Disk(2));
    EXPECT_EQ(ReadFileBytes(Dest("sub/b.bin")), Pattern(100, 2));
    EXPECT_TRUE(m_engine.m_aSourceNames.empty()) << "the lists are released after the copy";
}

TEST_F(CopyStage, FailuresShowTheirMessageAndEndTheStage) {
    const struct {
        QStringList m_astrSources;
        QStringList m_astrTargets;
        int m_nAbortAt;
        QStringList m_astrLog;
    } cases[] = {
        {{"missing"},
         {"missing"},
         0,
         {"installing:missing", QStringLiteral("error:") + SetupText::kCannotRead}},
        {{"a.bin"},
         {"../a.bin"},
         0,
         {"installing:a.bin", QStringLiteral("error:") + SetupText::kCannotWrite}},
        {{"a.bin", "a.bin"}, {"x", "y"}, 1, {"installing:a.bin"}},
    };
    // Written once; the first two cases fail before reading it, and the third aborts.
    ASSERT_TRUE(WriteBytes(Disk(1) + "a.bin", Pattern(10)));
    for (const auto& c : cases) {
        CFakeUi ui;
        ui.m_nAbortAtEvent = c.m_nAbortAt;
        CSetupEngine engine(&ui, nullptr, Disk(1));
        engine.m_strDestination = m_tmp.path() + "/dest";
        engine.m_nInstalledSize = 1000;
        engine.m_nDisks = 1;
        engine.m_aSourceNames = {c.m_astrSources};
        engine.m_aTargetNames = {c.m_astrTargets};
        // Every case ends the stage with false. An abort at event 1 logs only the first installing
        // line and shows no error message.
        EXPECT_FALSE(engine.CopyFiles());
        EXPECT_EQ(ui.m_astrLog, c.m_astrLog);
    }
}

} // namespace
