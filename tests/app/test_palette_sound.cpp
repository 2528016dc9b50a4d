/*
 * Checks the palette's Components menu, the pictures and placing cursors drawn for its kinds, the
 * one-at-a-time sound effects, the volume command, the profile file with its recent-file list, the
 * About box's placement and picture, and the hand-over between two program instances. The
 * resource-reading tests first set the program folder from the built kest binary's path.
 * CPaletteMenus is a single shared instance, so the first test destroys it at its end. The volume
 * test drives RunSoundVolumeCommand through a fake control whose two channels start unequal, and
 * through dialog callbacks that stand in for the user.
 */
#include "AboutDlg.h"
#include "EditorArt.h"
#include "Mixer.h"
#include "PaletteMenus.h"
#include "ProfileFile.h"
#include "ProgramState.h"
#include "ResourceArt.h"
#include "SingleInstance.h"
#include "Sound.h"
#include "TestSupport.h"
#include "VolumeDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

namespace {

// Turns a menu into one string per action, "-" for a separator and the action's integer data
// otherwise, so that a whole submenu's layout compares in a single EXPECT_EQ.
QStringList ItemsOf(const QMenu* pMenu) {
    QStringList items;
    for (QAction* pAction : pMenu->actions())
        items << (pAction->isSeparator() ? QStringLiteral("-")
                                         : QString::number(pAction->data().toInt()));
    return items;
}

// A volume control without hardware: Open reports m_bDevice, and reads and writes use the two
// fields and always succeed.
class CFakeVolume : public CVolumeControl {
public:
    bool Open() override { return m_bDevice; }
    bool ReadVolume(uint16_t* pnLeft, uint16_t* pnRight) override {
        *pnLeft = m_nLeft;
        *pnRight = m_nRight;
        return true;
    }
    bool WriteVolume(uint16_t nLeft, uint16_t nRight) override {
        m_nLeft = nLeft;
        m_nRight = nRight;
        return true;
    }
    bool m_bDevice = true;
    // The channels start unequal, with the right louder, so the test can tell which channel the
    // dialog opens at.
    uint16_t m_nLeft = 1000;
    uint16_t m_nRight = 40000;
};

} // namespace

TEST(Palette, ComponentsMenuIsInsertedOnceBetweenEditAndWindow) {
    ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
    QMenuBar bar;
    for (const char* szTitle : {"&File", "&Edit", "&Window", "&Help"})
        bar.addMenu(QString::fromLatin1(szTitle));
    CPaletteMenus& menus = CPaletteMenus::Instance();
    menus.BuildComponentsMenu(&bar, nullptr);
    // Building twice must still leave a single Components menu in the bar.
    menus.BuildComponentsMenu(&bar, nullptr);
    QStringList titles;
    for (QAction* pAction : bar.actions())
        titles << pAction->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Components", "&Window", "&Help"}));

    QStringList groups;
    for (QAction* pAction : menus.ComponentsMenu()->actions())
        groups << pAction->text();
    EXPECT_EQ(groups,
              (QStringList{"&Amplifier", "App&liances", "&Capacitors", "Conn&ections", "&Diodes",
                           "&Inductors", "Instru&ments", "&Power Supply", "&Resistors",
                           "&Signal Source", "Te&xt", "&Transformers", "Tra&nsistors"}));
    // By the group list above, index 3 is Connections, 1 is Appliances and 11 is Transformers.
    const QList<QAction*> subs = menus.ComponentsMenu()->actions();
    EXPECT_EQ(ItemsOf(subs[3]->menu()), (QStringList{"154", "155", "156", "157", "-", "162", "-",
                                                     "163", "164", "165", "-", "166"}));
    EXPECT_EQ(ItemsOf(subs[1]->menu()),
              (QStringList{"143", "144", "145", "146", "-", "149", "150", "151", "152", "153"}));
    EXPECT_EQ(ItemsOf(subs[11]->menu()), (QStringList{"168", "169", "171", "172", "174", "175"}));

    // Kind-cursor table: 73 ids, the table-only kinds included.
    EXPECT_EQ(menus.CursorTable().size(), 73u);
    // Pairs of kind id and cursor resource; -1 is expected for 158 and 161.
    const std::pair<int, int> cursors[] = {{134, 772}, {203, 732}, {204, 787}, {159, 752},
                                           {167, 788}, {183, 804}, {158, -1},  {161, -1}};
    for (auto [nId, nCursor] : cursors)
        EXPECT_EQ(menus.CursorResource(nId), nCursor) << nId;

    // Disabling must reach every group's action; the groups are then enabled again and the menus
    // destroyed, so that IsBuilt is false afterwards.
    menus.EnableGroups(false);
    for (QAction* pAction : subs)
        EXPECT_FALSE(pAction->isEnabled());
    menus.EnableGroups(true);
    menus.Destroy();
    EXPECT_FALSE(menus.IsBuilt());
}

// Each palette picture is the group's width by 35 pixels. Pixels with a grey level under 64 count
// as dark: those left of x = 35 belong to the symbol, the rest to the name.
TEST(Palette, PicturesAndCursorsShowTheKindsSymbol) {
    ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
    for (const auto& group : CPaletteMenus::Groups())
        for (int nId : group.items) {
            const QImage pic = CResourceArt::PalettePicture(nId, group.nPictureWidth);
            ASSERT_EQ(pic.size(), QSize(group.nPictureWidth, 35)) << nId;
            // The symbol at the left and the name's black text to its right.
            int nDarkLeft = 0, nDarkRight = 0;
            for (int y = 0; y < 35; ++y)
                for (int x = 0; x < pic.width(); ++x)
                    if (qGray(pic.pixel(x, y)) < 64)
                        ++(x < 35 ? nDarkLeft : nDarkRight);
            EXPECT_GT(nDarkLeft, 10) << nId;
            EXPECT_GT(nDarkRight, 20) << nId;
        }
    // Each cursor of group 3 is 32 by 32, and every pixel is either transparent, pure black or
    // pure white.
    for (int nId : CPaletteMenus::Groups()[3].cursors) {
        const QImage cursor = CEditorArt::PlacingCursorImage(nId);
        ASSERT_EQ(cursor.size(), QSize(32, 32));
        int nBlack = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb c = cursor.pixel(x, y);
                EXPECT_TRUE(qAlpha(c) == 0 || qGray(c) == 0 || qGray(c) == 255);
                // Adds one for each opaque pure-black pixel.
                nBlack += qAlpha(c) && qGray(c) == 0;
            }
        EXPECT_GT(nBlack, 10) << nId;
    }
    EXPECT_EQ(CEditorArt::PlacingCursor(134).hotSpot(), QPoint(15, 15));
    EXPECT_EQ(CEditorArt::ToolBarImages().size(), QSize(56, 13));
    EXPECT_EQ(CResourceArt::AboutPicture().size(), QSize(494, 208));
}

// Each file must be longer than 44 bytes and carry RIFF at offset 0 and WAVE at offset 8. The
// bound is 22050 × 2 × 2 = 88200 bytes, which is a second of 16-bit stereo at 22050 Hz.
TEST(Sound, OneEffectAtATimeLoopedOrOnce) {
    ProgramState().SetProgramFolderFromExecutable(kest::test::BinPath(QStringLiteral("kest")));
    for (const char* szName : {"switch.wav", "drag.wav", "termdown.wav", "connect.wav", "views.wav",
                               "delete.wav", "undo.wav", "burn.wav", "bellring.wav"}) {
        const QByteArray wav = kest::test::ReadFileBytes(
            kest::test::BinPath(QStringLiteral("sound/") + QLatin1String(szName)));
        ASSERT_GT(wav.size(), 44) << szName;
        EXPECT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE") << szName;
        EXPECT_LT(wav.size(), 22050 * 2 * 2) << szName; // at most about a second
    }
    PlayEffect("drag.wav", true);
    EXPECT_EQ(CurrentEffect(), QStringLiteral("drag.wav"));
    EXPECT_TRUE(CurrentEffectLooped());
    // A second effect replaces the first, and its loop flag replaces the first's too.
    PlayEffect("connect.wav", false);
    EXPECT_EQ(CurrentEffect(), QStringLiteral("connect.wav"));
    EXPECT_FALSE(CurrentEffectLooped());
    StopEffects();
    EXPECT_TRUE(CurrentEffect().isEmpty());
    PlayEffect("missing.wav", false); // the desktop's beep; nothing else happens
    StopEffects();
    // A program folder too long for the 300-byte path skips the effect.
    EXPECT_TRUE(EffectPath(QString(290, QLatin1Char('x')), "bellring.wav").isEmpty());
    EXPECT_EQ(EffectPath(QStringLiteral("/opt/kest"), "undo.wav"),
              QStringLiteral("/opt/kest/sound/undo.wav"));
}

TEST(Sound, VolumeDialogOpensAtTheLouderChannelAndSetsBoth) {
    CFakeVolume volume;
    // Without a device the command returns false, even though the runner would accept.
    volume.m_bDevice = false;
    EXPECT_FALSE(
        RunSoundVolumeCommand(volume, nullptr, [](CVolumeDlg&) { return int(QDialog::Accepted); }));

    volume.m_bDevice = true;
    int nShownAt = -1;
    // The unary plus turns the captureless lambda into a plain function pointer. This runner moves
    // the slider to 30000 and accepts.
    auto* pfnOk = +[](CVolumeDlg& dlg) {
        dlg.Slider()->setValue(30000);
        dlg.accept();
        return dlg.result();
    };
    // The cancel runner must stay captureless to become a pointer, so it reaches nShownAt through
    // this static instead of a capture.
    static int* s_pnShownAt = nullptr;
    s_pnShownAt = &nShownAt;
    auto* pfnCancel = +[](CVolumeDlg& dlg) {
        *s_pnShownAt = dlg.Slider()->value();
        dlg.Slider()->setValue(5);
        dlg.reject();
        return dlg.result();
    };
    // The slider opens at 40000, the larger of 1000 and 40000, and rejecting leaves both channels
    // as they were despite the slider moving to 5.
    EXPECT_TRUE(RunSoundVolumeCommand(volume, nullptr, pfnCancel));
    EXPECT_EQ(nShownAt, 40000);
    EXPECT_EQ(volume.m_nLeft, 1000);
    EXPECT_EQ(volume.m_nRight, 40000);
    // Accepting writes the slider's 30000 to both channels.
    EXPECT_TRUE(RunSoundVolumeCommand(volume, nullptr, pfnOk));
    EXPECT_EQ(volume.m_nLeft, 30000);
    EXPECT_EQ(volume.m_nRight, 30000);
    // This machine has no sound card: the real mixer finds nothing and shows nothing.
    CAlsaMixer mixer;
    // Only the case where the real mixer fails to open is checked.
    if (!mixer.Open()) {
        EXPECT_FALSE(RunSoundVolumeCommand(mixer, nullptr, pfnOk));
    }
}

// Only a regular file is a profile: a pipe would stall the start until something wrote to it,
// and /dev/zero would never end.
TEST(Profile, APipeOrADeviceInItsPlaceIsNoProfile) {
    QTemporaryDir dir;
    const QString strPipe = dir.path() + QStringLiteral("/kest.ini");
    // Creates a named pipe, readable and writable by the owner only, where the profile is
    // expected.
    ASSERT_EQ(::mkfifo(QFile::encodeName(strPipe).constData(), 0600), 0);
    const QString strDevice = dir.path() + QStringLiteral("/device.ini");
    // A symbolic link to /dev/zero stands in for a device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), strDevice));
    for (const QString& strPath : {strPipe, strDevice}) {
        CProfileFile profile(strPath);
        EXPECT_FALSE(profile.Load()) << strPath.toStdString();
    }
}

TEST(Profile, KeepsOtherSectionsAndShortensLongPaths) {
    QTemporaryDir dir;
    const QString strPath = dir.path() + QStringLiteral("/kest.ini");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // File2 is absent, yet ReadList still yields both entries in their order.
    file.write("[Other]\nKey=1\n[Recent File "
               "List]\nFile1=/a/b.kst\nFile3=/c.kst\n[Settings]\nPreviewPages=2\n");
    file.close();
    CProfileFile profile(strPath);
    ASSERT_TRUE(profile.Load());
    CRecentFileList recent;
    recent.ReadList(profile);
    EXPECT_EQ(recent.Files(), (QStringList{"/a/b.kst", "/c.kst"}));
    EXPECT_EQ(profile.GetInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0), 2);
    // Adding a file already in the list moves it to the front without doubling it. WriteList
    // numbers the entries again, and Save writes the other sections back unchanged in their
    // places.
    recent.Add(QStringLiteral("/c.kst"));
    recent.WriteList(profile);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(kest::test::ReadFileBytes(strPath),
              QByteArray("[Other]\nKey=1\n[Recent File "
                         "List]\nFile1=/c.kst\nFile2=/a/b.kst\n[Settings]\nPreviewPages=2\n"));

    const QString strCwd = QStringLiteral("/home/learner");
    // Index 0 gives the "&1" prefix, and a file in the current folder shows by its bare name.
    EXPECT_EQ(CRecentFileList::MenuText(0, QStringLiteral("/home/learner/lamp.kst"), strCwd),
              QStringLiteral("&1 lamp.kst"));
    // Outside the current folder, the middle folders become "..." while the first and last folders
    // stay.
    EXPECT_EQ(
        CRecentFileList::MenuText(1, QStringLiteral("/home/learner/circuits/school/year2/lamp.kst"),
                                  QStringLiteral("/")),
        QStringLiteral("&2 /home/.../year2/lamp.kst"));
    for (const QString& s :
         {QStringLiteral("/very/long/folder/names/that/go/on/and/on/circuit.kst"),
          QStringLiteral("/x/a_file_name_that_is_longer_than_thirty.kst")})
        EXPECT_LE(CRecentFileList::MenuText(0, s, strCwd).size() - 3,
                  CRecentFileList::kDisplayLength + 20);
}

TEST(About, CentresOnTheScreen) {
    // (1280 − 494) / 2 = 393 and (1024 − 315) / 2 = 354.5, which becomes 354. For 495 × 316 the
    // results are 785 / 2 = 392 and 708 / 2 = 354.
    EXPECT_EQ(CAboutDlg::CentredPosition(QSize(494, 315), QSize(1280, 1024)), QPoint(393, 354));
    EXPECT_EQ(CAboutDlg::CentredPosition(QSize(495, 316), QSize(1280, 1024)), QPoint(392, 354));
    CAboutDlg dlg;
    dlg.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = dlg.frameGeometry();
    // The shown frame must sit half of the leftover screen space from each edge.
    EXPECT_EQ(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
}

TEST(About, ShowsThePictureWholeAndClearOfItsEdges) {
    // Whatever the picture shows keeps this far from its edges, so that nothing runs into the
    // frame of the caption-less box.
    constexpr int kMargin = 12;
    // Converted to RGB32 so that every pixel compares in a single format.
    const QImage picture = CResourceArt::AboutPicture().convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        // The sky is a vertical gradient: a row without drawing has one colour.
        const QRgb sky = picture.pixel(0, y);
        const bool bEdgeRow = y < kMargin || y >= h - kMargin;
        for (int x = 0; x < w; ++x) {
            // Within the 12-pixel border, every pixel must equal its row's colour in column 0.
            if (bEdgeRow || x < kMargin || x >= w - kMargin) {
                ASSERT_EQ(picture.pixel(x, y), sky) << "drawing at " << x << "," << y;
            }
        }
    }
    CAboutDlg dlg;
    dlg.show();
    const QImage shown = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture must show whole, unscaled, at the dialog's top-left corner.
    EXPECT_EQ(shown.copy(0, 0, w, h), picture);
}

TEST(SingleInstance, ASecondClaimHandsItsMessageToTheFirst) {
    const QString strName =
        QStringLiteral("SelvikVonn-unit-%1").arg(QCoreApplication::applicationPid());
    CSingleInstance first(strName);
    ASSERT_TRUE(first.Claim(QString()));
    ASSERT_TRUE(first.IsListening());
    QString strReceived;
    QObject::connect(&first, &CSingleInstance::MessageReceived,
                     [&](const QString& s) { strReceived = s; });
    bool bSecondIsFirst = true;
    // The second claim runs on another thread while this thread processes events for up to 5 s, in
    // 10 ms slices, so that the first instance's listener can take the message.
    std::thread second([&] {
        CSingleInstance other(strName);
        bSecondIsFirst = other.Claim(QStringLiteral("/tmp/handed.kst"));
    });
    QElapsedTimer timer;
    timer.start();
    while (strReceived.isEmpty() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    second.join();
    EXPECT_FALSE(bSecondIsFirst);
    EXPECT_EQ(strReceived, QStringLiteral("/tmp/handed.kst"));
}
