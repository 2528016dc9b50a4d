/*
 * Drives the application shell through the CAppTest fixture: start-up with and without a circuit
 * file, untitled numbering, the recent file list and the profile it leaves, the menu bar with and
 * without a circuit, accelerators, run and construction mode across views, the save and revert
 * prompts, help, dropped files and desktop registration. Each test calls Start() first and then
 * works through the app's commands or through synthetic Qt events. It checks window titles, action
 * states, the recorded m_messages and m_questions, and files on disk. Replies to questions are
 * preset in m_eAnswer before the step that asks, and Settle() runs before any count of frames that
 * follows a close.
 */
#include "AppFixture.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "ComponentList.h"
#include "HelpWindow.h"
#include "MainFrame.h"
#include "PaletteMenus.h"
#include "ShellRegistration.h"
#include "TestSupport.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Turns a menu into strings that can be compared. Hidden actions are skipped and separators become
// "-". A submenu becomes its text followed by its own labels joined by "|" in braces, for example
// "Preferences... {Sound Volume...|Workbench Size...}", and the recursion handles any depth.
QStringList Labels(const QMenu* pMenu) {
    QStringList labels;
    for (QAction* pAction : pMenu->actions()) {
        if (!pAction->isVisible())
            continue;
        if (pAction->isSeparator())
            labels << QStringLiteral("-");
        else if (pAction->menu())
            labels << pAction->text() + QStringLiteral(" {") +
                          Labels(pAction->menu()).join(QLatin1Char('|')) + QStringLiteral("}");
        else
            labels << pAction->text();
    }
    return labels;
}

// Unlike Labels, this keeps every top-level action of the menu bar, visible or not, in bar order.
QStringList BarTitles(CMainFrame* pFrame) {
    QStringList titles;
    for (QAction* pAction : pFrame->menuBar()->actions())
        titles << pAction->text();
    return titles;
}

// A single processEvents pass may not be enough, because work posted to the queue can post more
// work. Five passes let a close and whatever it posts in turn finish before the test checks the
// result.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

// With a circuit, the frame title is the program name plus " - " and the circuit's title; the
// frame has no status bar and no tool bar.
TEST_F(CAppTest, StartsWithUntitledCircuitsNumberedOverTheRun) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CMainFrame* pFrame = m_pApp->MainFrame();
    ASSERT_EQ(m_pApp->Frames().size(), 1);
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("Selvik Electronics Workbench - Untitled-1"));
    EXPECT_TRUE(pFrame->findChildren<QStatusBar*>().isEmpty());
    EXPECT_TRUE(pFrame->findChildren<QToolBar*>().isEmpty());
    m_pApp->Frames().first()->close();
    Settle();
    // Once the only child has closed, the title drops the " - name" part.
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("Selvik Electronics Workbench"));
    // Untitled numbers are not reused within a run: Untitled-1 is gone, yet two new circuits make
    // Untitled-2 and then Untitled-3, and the active one's title ends in Untitled-3.
    m_pApp->OnFileNew();
    m_pApp->OnFileNew();
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("Selvik Electronics Workbench - Untitled-3"));
}

// A file given on the command line becomes the only open circuit, titled by its file name. After
// exit the profile holds exactly that file as File1 and the PreviewPages setting, with nothing
// else.
TEST_F(CAppTest, CommandLineFileOpensThatCircuitAndEntersTheProfileExactly) {
    const QString strPath = WriteDemoCircuit(QStringLiteral("lamp.kst"));
    ASSERT_EQ(Start({strPath}), CVonnApp::Started);
    ASSERT_EQ(m_pApp->Frames().size(), 1);
    EXPECT_EQ(m_pApp->Frames().first()->GetDocument()->GetTitle(), QStringLiteral("lamp.kst"));
    EXPECT_EQ(m_pApp->MainFrame()->windowTitle(),
              QStringLiteral("Selvik Electronics Workbench - lamp.kst"));
    // Opening it again activates the window that shows it.
    m_pApp->OnFileNew();
    // The frame count is 2 afterwards (lamp.kst plus the new Untitled circuit), so no third frame
    // was made for the repeated open.
    EXPECT_EQ(m_pApp->OpenDocumentFile(strPath), m_pApp->Frames().first());
    EXPECT_EQ(m_pApp->Frames().size(), 2);
    // The profile is read only after ExitInstance and the app's destruction, so the comparison
    // sees what shutdown left on disk.
    m_pApp->ExitInstance(0);
    m_pApp.reset();
    EXPECT_EQ(
        ProfileText(),
        QStringLiteral("[Recent File List]\nFile1=%1\n[Settings]\nPreviewPages=0\n").arg(strPath));
}

// Opens five circuits, c1 to c5, in order and checks that the recent list keeps only the newest
// four.
TEST_F(CAppTest, RecentFileListKeepsFourNewestFirst) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << WriteDemoCircuit(QStringLiteral("c%1.kst").arg(i));
    for (const QString& p : paths)
        ASSERT_TRUE(m_pApp->OpenDocumentFile(p));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(paths[2])); // already open: moves nothing
    // After c1 to c5 the list reads c5, c4, c3, c2, and c1 has dropped off. Reopening c3 while it
    // was open did not bring it to the front.
    EXPECT_EQ(m_pApp->RecentFiles().Files(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    CMainFrame* pFrame = m_pApp->MainFrame();
    // UpdateMenus builds the recent-file actions. Cmd::RecentFile is the first entry and
    // Cmd::RecentFile + 3 the fourth, and entry texts start at "&1 ".
    pFrame->UpdateMenus();
    ASSERT_NE(pFrame->Action(Cmd::RecentFile + 3), nullptr);
    EXPECT_TRUE(pFrame->Action(Cmd::RecentFile)->text().startsWith(QStringLiteral("&1 ")));
    // An unreadable file is reported with the document's message and leaves the list.
    m_pApp->CloseAllDocuments();
    QFile::remove(paths[4]);
    pFrame->OnCommand(Cmd::RecentFile);
    // The design's message comes first; the file and the cause follow on a second line.
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral("Failed to open document.\n%1: No such file or directory")
                              .arg(paths[4])});
    // The failed entry leaves the list, which goes from 4 to 3, and the profile is rewritten with
    // c4, c3 and c2 while the app is still running.
    EXPECT_EQ(m_pApp->RecentFiles().Files().size(), 3);
    EXPECT_TRUE(ProfileText().startsWith(
        QStringLiteral("[Recent File List]\nFile1=%1\nFile2=%2\nFile3=%3\n[Settings]")
            .arg(paths[3], paths[2], paths[1])));
}

// Checks the menu bar with a circuit open: five menus, and exact items for File, Edit, Window and
// Help (Components, menus[2], is not compared). The Window menu ends with one numbered entry for
// each open window.
TEST_F(CAppTest, MenusCarryEveryItemAndTheirEnabledRules) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CMainFrame* pFrame = m_pApp->MainFrame();
    EXPECT_EQ(BarTitles(pFrame),
              (QStringList{"&File", "&Edit", "&Components", "&Window", "&Help"}));
    const QList<QMenu*> menus = pFrame->MenuBarMenus();
    EXPECT_EQ(Labels(menus[0]), (QStringList{"&New\tCtrl+N",
                                             "&Open...\tCtrl+O",
                                             "&Close\tCtrl+W",
                                             "-",
                                             "&Save\tCtrl+S",
                                             "Save &As...",
                                             "R&evert",
                                             "-",
                                             "&Run\tCtrl+R",
                                             "Cons&truct\tCtrl+U",
                                             "-",
                                             "&Print...\tCtrl+P",
                                             "Print Pre&view",
                                             "Print Size...",
                                             "P&rint Setup...",
                                             "-",
                                             "Preferences... {Sound Volume...|Workbench Size...}",
                                             "-",
                                             "Recent File",
                                             "-",
                                             "&Quit\tCtrl+Q"}));
    EXPECT_EQ(Labels(menus[1]),
              (QStringList{"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Paste\tCtrl+V", "&Copy\tCtrl+C",
                           "-", "&Delete\tDel", "&Select all components\tCtrl+A",
                           "Delete all components\tCtrl+Shift+X",
                           "Remove all connections\tCtrl+Shift+Y"}));
    EXPECT_EQ(Labels(menus[3]),
              (QStringList{"&Cascade", "&Tile", "&Arrange Icons", "-", "&1 Untitled-1"}));
    EXPECT_EQ(Labels(menus[4]),
              (QStringList{"&Help Topics\tF1", "-", "&About 'Selvik Electronics Workbench' ..."}));

    // Enabled states are only settled after UpdateMenus. With a fresh, unmodified circuit, Save
    // and Print Setup are on and Revert is off; Run is on and Construct is off because the view is
    // not running; Recent File is off while the list is empty.
    pFrame->UpdateMenus();
    EXPECT_TRUE(pFrame->Action(Cmd::FileSave)->isEnabled());
    EXPECT_TRUE(pFrame->Action(Cmd::PrintSetup)->isEnabled());
    EXPECT_FALSE(pFrame->Action(Cmd::Revert)->isEnabled());
    EXPECT_TRUE(pFrame->Action(Cmd::Run)->isEnabled());
    EXPECT_FALSE(pFrame->Action(Cmd::Construct)->isEnabled());
    EXPECT_FALSE(pFrame->Action(Cmd::RecentFile)->isEnabled()); // empty list
    // Marking the document modified is all it takes to enable Revert after the next UpdateMenus.
    m_pApp->Frames().first()->GetDocument()->SetModifiedFlag(true);
    pFrame->UpdateMenus();
    EXPECT_TRUE(pFrame->Action(Cmd::Revert)->isEnabled());

    // No circuit: menu 128, whose Print Setup has no handler.
    m_pApp->Frames().first()->GetDocument()->SetModifiedFlag(false);
    m_pApp->Frames().first()->close();
    Settle();
    pFrame->UpdateMenus();
    // With no circuit the bar shrinks to File and Help, and File loses its circuit commands. The
    // remaining Print Setup uses its own command id, PrintSetupNoCircuit, which stays disabled
    // while New stays enabled.
    EXPECT_EQ(BarTitles(pFrame), (QStringList{"&File", "&Help"}));
    EXPECT_EQ(Labels(pFrame->MenuBarMenus()[0]),
              (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "P&rint Setup...", "-",
                           "Recent File", "-", "&Quit\tCtrl+Q"}));
    EXPECT_FALSE(pFrame->Action(Cmd::PrintSetupNoCircuit)->isEnabled());
    EXPECT_TRUE(pFrame->Action(Cmd::FileNew)->isEnabled());
    // A new circuit brings the circuit menu back with Components between Edit and Window.
    m_pApp->OnFileNew();
    EXPECT_EQ(BarTitles(pFrame),
              (QStringList{"&File", "&Edit", "&Components", "&Window", "&Help"}));
}

// Keys sent to the main frame's window reach the active view: Ctrl+R runs, Ctrl+E returns to
// construction, Ctrl+N adds a circuit and Ctrl+W closes it. The frame is shown and made active
// first so the key events are delivered at all.
TEST_F(CAppTest, AcceleratorsReachTheActiveViewAndCtrlUIsBoundToNothing) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CMainFrame* pFrame = m_pApp->MainFrame();
    pFrame->show();
    QApplication::setActiveWindow(pFrame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
    CVonnView* pView = pFrame->ActiveView();
    QWindow* pWindow = pFrame->windowHandle();
    QTest::keyClick(pWindow, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(pView->IsRunning());
    // While the view runs, the first Components action is greyed, the view's Construct button is
    // live and its Run button is greyed.
    EXPECT_FALSE(CPaletteMenus::Instance().ComponentsMenu()->actions().first()->isEnabled());
    EXPECT_TRUE(pView->ConstructButton()->isEnabled());
    EXPECT_FALSE(pView->RunButton()->isEnabled());
    // The File menu shows Construct with Ctrl+U, but the key is not bound, so the view is still
    // running afterwards.
    QTest::keyClick(pWindow, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(pView->IsRunning());
    // Ctrl+E is the key that actually leaves run mode, and it re-enables the Components action.
    QTest::keyClick(pWindow, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(pView->IsRunning());
    EXPECT_TRUE(CPaletteMenus::Instance().ComponentsMenu()->actions().first()->isEnabled());
    QTest::keyClick(pWindow, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_pApp->Frames().size(), 2);
    QTest::keyClick(pWindow, Qt::Key_W, Qt::ControlModifier);
    // The child closed by Ctrl+W leaves the frame list only once the queued events have run.
    Settle();
    EXPECT_EQ(m_pApp->Frames().size(), 1);
    // The table binds exactly these keys.
    QStringList keys;
    // Each table entry's szKey is a Latin-1 key string. There are exactly 24 entries, and none of
    // them is Ctrl+U.
    for (const auto& a : CMainFrame::Accelerators())
        keys << QString::fromLatin1(a.szKey);
    EXPECT_EQ(keys.size(), 24);
    EXPECT_FALSE(keys.contains(QStringLiteral("Ctrl+U")));
}

// Only one view may run at a time. While the first view runs, a view made afterwards starts with
// both its Run and Construct buttons greyed and reports Run as disabled.
TEST_F(CAppTest, RunInOneViewGreysRunEverywhereAndANewViewStartsDisabled) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CVonnView* pFirst = m_pApp->Frames().first()->GetView();
    pFirst->OnCommand(Cmd::Run);
    CVonnView* pSecond = m_pApp->OnFileNew()->GetView();
    EXPECT_FALSE(pSecond->RunButton()->isEnabled());
    EXPECT_FALSE(pSecond->ConstructButton()->isEnabled());
    EXPECT_FALSE(pSecond->IsCommandEnabled(Cmd::Run));
    // Activating a view in construction mode enables the Components groups again.
    EXPECT_TRUE(CPaletteMenus::Instance().ComponentsMenu()->actions().first()->isEnabled());
    // Cmd::TextKind puts the second view, which is in construction, into place mode.
    pSecond->OnCommand(Cmd::TextKind);
    EXPECT_EQ(pSecond->m_nMode, CVonnView::ModePlace);
    // Adding a component in the running first view shows only the construction-mode message, as
    // m_messages holds exactly that one line.
    pFirst->OnAddComponent(130);
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral(" Please add new component in\nCONSTRUCTION mode.")});
    // When the first view returns to construction, the second view's Run button comes back.
    pFirst->OnCommand(Cmd::Construct);
    EXPECT_TRUE(pSecond->RunButton()->isEnabled());
}

TEST_F(CAppTest, ClosingAModifiedCircuitAsksToSave) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CChildFrame* pChild = m_pApp->Frames().first();
    pChild->GetDocument()->SetModifiedFlag(true);
    // Cancel is the reply to the save question, so the close is abandoned and the one frame stays.
    m_eAnswer = CVonnApp::Cancel;
    pChild->close();
    Settle();
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Save changes to Untitled-1?")});
    ASSERT_EQ(m_pApp->Frames().size(), 1);
    // Yes saves through Save As under the chosen name, with ".kst" added.
    const QString strBase = m_dir.path() + QStringLiteral("/saved");
    // This hook replaces the file dialog. It is offered "Untitled-1.kst" and returns a name
    // without the extension, to which the save appends ".kst".
    m_pApp->m_pfnGetSaveFileName = [&](const QString& strDefault) {
        EXPECT_EQ(strDefault, QStringLiteral("Untitled-1.kst"));
        return strBase;
    };
    m_eAnswer = CVonnApp::Yes;
    pChild->close();
    Settle();
    // After Yes the save succeeds and the frame closes, leaving no frames.
    EXPECT_TRUE(m_pApp->Frames().isEmpty());
    // The saved file exists under the extended name with the exact expected size, and that name
    // heads the recent list.
    EXPECT_EQ(QFileInfo(strBase + QStringLiteral(".kst")).size(), 28);
    EXPECT_EQ(m_pApp->RecentFiles().Files().value(0), strBase + QStringLiteral(".kst"));
}

// Revert is answered with Yes and reloads lamp.kst from disk. The bench width set to 2000 returns
// to the file's 1280, the modified flag is clear, the five saved components are back, and there is
// still just one frame.
TEST_F(CAppTest, RevertReopensTheSavedFileOrGivesANewCircuit) {
    const QString strPath = WriteDemoCircuit(QStringLiteral("lamp.kst"));
    ASSERT_EQ(Start({strPath}), CVonnApp::Started);
    CChildFrame* pChild = m_pApp->Frames().first();
    pChild->GetDocument()->m_nBenchWidth = 2000;
    pChild->GetDocument()->SetModifiedFlag(true);
    m_eAnswer = CVonnApp::Yes;
    pChild->GetView()->OnCommand(Cmd::Revert);
    Settle();
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Revert to the previously saved version?")});
    ASSERT_EQ(m_pApp->Frames().size(), 1);
    CVonnDoc* pDoc = m_pApp->Frames().first()->GetDocument();
    EXPECT_EQ(pDoc->m_nBenchWidth, 1280);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->m_pComponents->GetCount(), 5);

    // A circuit that was never saved comes back as a new empty one.
    CChildFrame* pNew = m_pApp->OnFileNew();
    // No question is checked for the never-saved circuit. Because untitled numbers keep counting,
    // the reverted Untitled-1 is replaced by a new Untitled-2, and the frame count stays at 2.
    pNew->GetDocument()->SetModifiedFlag(true);
    pNew->GetView()->OnCommand(Cmd::Revert);
    Settle();
    ASSERT_EQ(m_pApp->Frames().size(), 2);
    EXPECT_EQ(m_pApp->MainFrame()->ActiveChild()->GetDocument()->GetTitle(),
              QStringLiteral("Untitled-2"));
    EXPECT_TRUE(m_pApp->MainFrame()->ActiveChild()->GetDocument()->m_pComponents->IsEmpty());
}

// The Help Topics command reports that it ran, creates the help window and shows it, and the
// window's browser holds the program's help text.
TEST_F(CAppTest, HelpTopicsShowsTheProgramsHelpPage) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    CMainFrame* pFrame = m_pApp->MainFrame();
    EXPECT_TRUE(pFrame->ExecuteCommand(Cmd::HelpTopics));
    ASSERT_NE(pFrame->HelpWindow(), nullptr);
    EXPECT_TRUE(pFrame->HelpWindow()->isVisible());
    EXPECT_TRUE(pFrame->HelpWindow()->Browser()->toPlainText().contains(
        QStringLiteral("Running a circuit")));
}

// Drops two URLs on the main frame, a circuit and a .txt file that does not exist. The drag-enter
// is accepted, and the drop adds exactly one frame, which is active and shows the circuit's path.
TEST_F(CAppTest, DroppedCircuitFilesOpen) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    const QString strPath = WriteDemoCircuit(QStringLiteral("dropped.kst"));
    CMainFrame* pFrame = m_pApp->MainFrame();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(strPath),
                  QUrl::fromLocalFile(m_dir.path() + QStringLiteral("/notes.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pFrame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Accepting the drag-enter opens nothing by itself; only the separate drop event adds the
    // frame.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pFrame, &drop);
    ASSERT_EQ(m_pApp->Frames().size(), 2);
    EXPECT_EQ(pFrame->ActiveChild()->GetDocument()->GetPathName(), strPath);
}

// Start writes a desktop entry that opens circuit files with the program, a MIME package for
// "*.kst" and two 48 x 48 icons under the test folder's data/icons/hicolor tree. A later start
// with /Unregister removes all four and also empties the profile.
TEST_F(CAppTest, StartRegistersTheCircuitTypeAndUnregisterRemovesItWithTheProfile) {
    ASSERT_EQ(Start(), CVonnApp::Started);
    const QByteArray desktop = kest::test::ReadFileBytes(CShellRegistration::DesktopEntryPath());
    EXPECT_TRUE(desktop.contains("MimeType=application/x-kest;\n"));
    EXPECT_TRUE(desktop.contains("/kest\" %f\n"));
    // A handler of circuit files, not a second menu entry beside the installer's; with the
    // program's icon from the theme.
    EXPECT_TRUE(desktop.contains("\nNoDisplay=true\n"));
    EXPECT_TRUE(desktop.contains("\nIcon=kest\n"));
    const QByteArray mime = kest::test::ReadFileBytes(CShellRegistration::MimePackagePath());
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.kst\"/>"));
    // File dialogs and file managers call circuit files by this name.
    EXPECT_TRUE(mime.contains("<comment>Electronics Files</comment>"));
    const QStringList icons = {CShellRegistration::IconPath("apps", "kest"),
                               CShellRegistration::IconPath("mimetypes", "application-x-kest")};
    for (const QString& strIcon : icons) {
        EXPECT_TRUE(
            strIcon.startsWith(m_dir.path() + QStringLiteral("/data/icons/hicolor/48x48/")));
        EXPECT_EQ(QImage(strIcon).size(), QSize(48, 48)) << strIcon.toStdString();
    }
    // The first app exits so its profile exists on disk, and the assertion that follows confirms
    // this before unregistering.
    m_pApp->ExitInstance(0);
    ASSERT_FALSE(ProfileText().isEmpty());

    // A fresh instance is needed because the first one has exited. Given /Unregister, InitInstance
    // returns Unregistered instead of Started and reports the removal in a message.
    m_pApp = std::make_unique<CVonnApp>();
    EXPECT_EQ(m_pApp->InitInstance({QStringLiteral("/Unregister")}), CVonnApp::Unregistered);
    m_pApp->ExitInstance(0);
    EXPECT_EQ(
        m_messages.value(0),
        QStringLiteral(
            "System registry entries have been removed and the INI file (if any) was deleted."));
    EXPECT_FALSE(QFileInfo::exists(CShellRegistration::DesktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(CShellRegistration::MimePackagePath()));
    for (const QString& strIcon : icons)
        EXPECT_FALSE(QFileInfo::exists(strIcon));
    EXPECT_TRUE(ProfileText().isEmpty());
}
