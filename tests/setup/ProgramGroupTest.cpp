/*
 * Tests CProgManager, which takes bracketed command strings and turns them into desktop menu files
 * under its data folder, both directly through Execute and through the fixed command sequence
 * CSetupEngine::Finish sends. The checks cover one item per title across repeated runs, copying
 * the program's picture as a theme icon, quoting of unusual destination paths, and failed writes
 * that must leave earlier entries in place. When the menu cannot be written at all, Finish still
 * ends on the completion page, which the UI log records.
 */
#include "FakeUi.h"
#include "ProgManager.h"
#include "SetupEngine.h"
#include "SetupText.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lists only the .desktop files of the Electronics group folder, in the default name order QDir
// gives.
QStringList Items(const CProgManager& progManager) {
    return QDir(progManager.GroupFolder("Electronics")).entryList({"*.desktop"}, QDir::Files);
}

// Gives an empty string when the file cannot be opened, so a contains() check fails instead of the
// test stopping.
QString ReadText(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ProgramGroup, EightCommandsInOrderAndOneItemPerTitleAfterTwoRuns) {
    QTemporaryDir tmp;
    CProgManager progManager(tmp.path() + "/data");
    // Both runs share one data folder; the ReplaceItem sent before each AddItem keeps one item per
    // title.
    for (int nRun = 0; nRun < 2; ++nRun) {
        CFakeUi ui;
        CSetupEngine engine(&ui, &progManager, tmp.path());
        engine.m_nPauseMs = 0;
        engine.m_strDestination = "/opt/KEST";
        engine.Finish();
        EXPECT_EQ(ui.m_astrLog, QStringList({"done"}));
    }
    // Within one run KEST 1.0 is replaced and added twice, and the help command names winhlp32
    // while the written entry below uses xdg-open.
    const QStringList eight = {
        "[CreateGroup(Electronics, 0)]", "[ShowGroup(Electronics, 1, 0)]",
        "[ReplaceItem(KEST 1.0)]",       "[AddItem(/opt/KEST/kest, KEST 1.0)]",
        "[ReplaceItem(KEST Help)]",      "[AddItem(winhlp32 /opt/KEST/kest.html, KEST Help)]",
        "[ReplaceItem(KEST 1.0)]",       "[AddItem(/opt/KEST/kest, KEST 1.0)]",
    };
    EXPECT_EQ(progManager.ReceivedCommands(), eight + eight);
    // The item file name is the title with its space turned into an underscore.
    EXPECT_EQ(Items(progManager), QStringList({"KEST_1.0.desktop", "KEST_Help.desktop"}));
    const QString item = ReadText(progManager.GroupFolder("Electronics") + "/KEST_1.0.desktop");
    EXPECT_TRUE(item.contains("\nName=KEST 1.0\n"));
    EXPECT_TRUE(item.contains("\nExec=\"/opt/KEST/kest\"\n"));
    EXPECT_TRUE(ReadText(progManager.GroupFolder("Electronics") + "/KEST_Help.desktop")
                    .contains("\nExec=xdg-open \"/opt/KEST/kest.html\"\n"));
    EXPECT_TRUE(ReadText(tmp.path() + "/data/desktop-directories/Electronics.directory")
                    .contains("Name=Electronics"));
}

TEST(ProgramGroup, EntriesShowTheProgramsPictureAndTheThemesIcons) {
    QTemporaryDir tmp;
    const QString dest = tmp.path() + "/KEST";
    ASSERT_TRUE(QDir().mkpath(dest));
    // A square 48 by 48 PNG is the picture Finish copies into the hicolor 48x48 application icons
    // of the data folder.
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(dest + "/kest.png"));
    CProgManager progManager(tmp.path() + "/data");
    CFakeUi ui;
    CSetupEngine engine(&ui, &progManager, tmp.path());
    engine.m_nPauseMs = 0;
    engine.m_strDestination = dest;
    engine.Finish();
    const QString installed = tmp.path() + "/data/icons/hicolor/48x48/apps/kest.png";
    QFile copy(installed), original(dest + "/kest.png");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    const QString folder = progManager.GroupFolder("Electronics");
    EXPECT_TRUE(ReadText(folder + "/KEST_1.0.desktop").contains("\nIcon=kest\n"));
    EXPECT_TRUE(ReadText(folder + "/KEST_Help.desktop").contains("\nIcon=help-browser\n"));
    EXPECT_TRUE(ReadText(tmp.path() + "/data/desktop-directories/Electronics.directory")
                    .contains("\nIcon=applications-science\n"));

    // A program without a picture, or with one that is no square PNG, has no icon line.
    ASSERT_TRUE(WriteBytes(dest + "/kest.png", "not a picture"));
    // A second Finish over a picture that is no PNG rewrites the entry without an Icon line.
    engine.Finish();
    EXPECT_FALSE(ReadText(folder + "/KEST_1.0.desktop").contains("Icon="));
}

TEST(ProgramGroup, AddItemWithoutReplaceItemKeepsBoth) {
    QTemporaryDir tmp;
    CProgManager progManager(tmp.path());
    EXPECT_TRUE(progManager.Execute("[CreateGroup(Electronics, 0)]"));
    EXPECT_TRUE(progManager.Execute("[AddItem(/a/kest, KEST 1.0)]"));
    // Without ReplaceItem, the same title added twice gives two files, and one ReplaceItem then
    // removes both.
    EXPECT_TRUE(progManager.Execute("[AddItem(/a/kest, KEST 1.0)]"));
    EXPECT_EQ(Items(progManager).size(), 2);
    EXPECT_TRUE(progManager.Execute("[ReplaceItem(KEST 1.0)]"));
    EXPECT_TRUE(Items(progManager).isEmpty());
    // A command without its brackets is refused, as is showing a group that was never created.
    EXPECT_FALSE(progManager.Execute("AddItem(/a/kest, KEST 1.0)"));
    EXPECT_FALSE(progManager.Execute("[ShowGroup(Nowhere, 1, 0)]"));
}

TEST(ProgramGroup, LongAndOddDestinationsArriveWhole) {
    QTemporaryDir tmp;
    CProgManager progManager(tmp.path());
    CFakeUi ui;
    CSetupEngine engine(&ui, &progManager, tmp.path());
    engine.m_nPauseMs = 0;
    // One hundred fifty d's, a comma, a dollar sign, double quotes and a percent sign, which must
    // all survive both the command and the entry.
    engine.m_strDestination = "/media/" + QString(150, 'd') + "/a, b $x \"q\" 100%";
    engine.Finish();
    // Index 3 is the first AddItem; the command carries the path as it is, even with its comma.
    EXPECT_EQ(progManager.ReceivedCommands().at(3),
              "[AddItem(" + engine.m_strDestination + "/kest, KEST 1.0)]");
    // ExecLine quotes the path, puts a backslash before the dollar sign and the double quotes, and
    // doubles the percent sign, as the Desktop Entry Exec rules require.
    EXPECT_EQ(CProgManager::ExecLine(engine.m_strDestination + "/kest"),
              "\"/media/" + QString(150, 'd') + "/a, b \\$x \\\"q\\\" 100%%/kest\"");
    const QString item = ReadText(progManager.GroupFolder("Electronics") + "/KEST_1.0.desktop");
    // The Desktop Entry rules escape string values once more, so in the file each backslash from
    // ExecLine is doubled.
    EXPECT_TRUE(item.contains("a, b \\\\$x \\\\\"q\\\\\" 100%%/kest\"\n")) << item.toStdString();
}

// A disk that fills up while an entry is written: the command fails and the old entry stays.
TEST(ProgramGroup, AFullDiskKeepsTheOldEntries) {
    QTemporaryDir tmp;
    CProgManager progManager(tmp.path());
    EXPECT_TRUE(progManager.Execute("[CreateGroup(Electronics, 0)]"));
    EXPECT_TRUE(progManager.Execute("[AddItem(/a/kest, KEST 1.0)]"));
    const QString directory = tmp.path() + "/desktop-directories/Electronics.directory";
    const QString old = ReadText(directory);
    {
        // While full is in scope the write limit is 20 bytes, so both commands fail partway
        // through writing.
        const kest::test::CFileSizeLimit full(20);
        EXPECT_FALSE(progManager.Execute("[CreateGroup(Electronics, 0)]"));
        EXPECT_FALSE(progManager.Execute("[AddItem(/b/kest, KEST 2.0)]"));
    }
    EXPECT_EQ(ReadText(directory), old);
    EXPECT_EQ(Items(progManager), QStringList({"KEST_1.0.desktop"}));
    // Hidden files are listed too, so no partial file from the failed write may remain in the
    // folder.
    EXPECT_EQ(QDir(progManager.GroupFolder("Electronics")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"KEST_1.0.desktop"}));
}

TEST(ProgramGroup, AMenuThatCannotBeWrittenStillEndsWithTheCompletionPage) {
    QTemporaryDir tmp;
    // A plain file where the data folder should be makes every menu write fail.
    ASSERT_TRUE(WriteBytes(tmp.path() + "/data", "not a folder"));
    CProgManager progManager(tmp.path() + "/data");
    CFakeUi ui;
    CSetupEngine engine(&ui, &progManager, tmp.path());
    engine.m_nPauseMs = 0;
    engine.m_strDestination = "/opt/KEST";
    engine.Finish();
    EXPECT_EQ(ui.m_astrLog, QStringList({"done"}));
    EXPECT_EQ(progManager.ReceivedCommands().size(), 8);
}

} // namespace
