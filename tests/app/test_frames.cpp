// The circuit windows inside the main window: closing the running one, Cascade, Tile and
// Arrange Icons, the Window menu's list, the accelerator table, and where File Open starts.
#include "AppFixture.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "EngineRunner.h"
#include "MainFrame.h"
#include "PaletteMenus.h"
#include "SoundRecorder.h"
#include "TestSupport.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <map>

namespace {

// Lets the posted work run, closed windows included: they are deleted later.
void Settle() {
    // Five rounds of event processing and deferred deletion let closed windows be deleted before a
    // test counts Frames().
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Qt's warnings while a test runs, such as "Ambiguous shortcut overload".
QStringList g_warnings;
// Debug and info messages are ignored; warnings and anything worse are kept in g_warnings.
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& strText) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << strText;
}

class FramesTest : public CAppTest {
protected:
    // The workbench with nWindows circuit windows, its main window shown at a known size.
    void StartWith(int nWindows, const QStringList& args = {}) {
        ASSERT_EQ(Start(args), CVonnApp::Started);
        m_pFrame = m_pApp->MainFrame();
        m_pFrame->showNormal();
        m_pFrame->setGeometry(0, 0, 1000, 700);
        QApplication::setActiveWindow(m_pFrame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
        // New circuits are opened until nWindows exist, those opened from args counted.
        while (m_pApp->Frames().size() < nWindows)
            m_pApp->OnFileNew();
        Settle();
    }
    QMdiArea* Area() const { return m_pFrame->MdiArea(); }
    QRect AreaRect() const { return Area()->viewport()->rect(); }
    // The fourth menu of the menu bar.
    QMenu* WindowMenu() const { return m_pFrame->MenuBarMenus().value(3); }

    // Clicks a widget in the main window at its centre, as the mouse would.
    void Click(QWidget* pWidget) {
        const QPoint pt = pWidget->mapTo(m_pFrame, pWidget->rect().center());
        // The click goes through the main window's handle, at the widget's centre mapped into the
        // frame.
        QTest::mouseClick(m_pFrame->windowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
        Settle();
    }

    CMainFrame* m_pFrame = nullptr;
};

QStringList Texts(const QMenu* pMenu) {
    QStringList texts;
    for (QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

QStringList CheckedTexts(const QMenu* pMenu) {
    QStringList texts;
    for (QAction* pAction : pMenu->actions())
        if (pAction->isChecked())
            texts << pAction->text();
    return texts;
}

// True while any of the three run files is still in the run folder.
bool RunFilesExist() {
    const QDir dir(ProgramState().RunFolder());
    return dir.exists(QStringLiteral("kest.cir")) || dir.exists(QStringLiteral("temp.dat")) ||
           dir.exists(QStringLiteral("amp.dat"));
}

} // namespace

TEST_F(FramesTest, ClosingTheRunningWindowEndsItsRunAndLetsEveryOtherWindowRun) {
    StartWith(4, {WriteLampLoop(QStringLiteral("loop.kst"))});
    kest::test::CSoundRecorder sound;
    m_pFrame->ExecuteCommand(Cmd::Tile);
    // The first window holds the lamp loop from the command line; while it runs, every other
    // window's Run button is disabled.
    CChildFrame* pRunning = m_pApp->Frames().first();
    Area()->setActiveSubWindow(pRunning);
    Click(pRunning->GetView()->RunButton());
    ASSERT_TRUE(pRunning->GetView()->IsRunning());
    EXPECT_TRUE(EngineRunner().IsRunning());
    EXPECT_TRUE(RunFilesExist());
    for (CChildFrame* pOther : m_pApp->Frames().mid(1))
        EXPECT_FALSE(pOther->GetView()->RunButton()->isEnabled());

    // Events cleared so that only a stop caused by the close is found.
    sound.m_events.clear();
    pRunning->close();
    Settle();
    // After the close: no running view, no engine, no run files, every Run button enabled and
    // every Construct button disabled.
    ASSERT_EQ(m_pApp->Frames().size(), 3);
    EXPECT_EQ(ViewList().m_pRunningView, nullptr);
    EXPECT_FALSE(EngineRunner().IsRunning());
    EXPECT_FALSE(RunFilesExist());
    EXPECT_NE(std::find(sound.m_events.begin(), sound.m_events.end(), "stop"),
              sound.m_events.end());
    for (CChildFrame* pOther : m_pApp->Frames()) {
        EXPECT_TRUE(pOther->GetView()->RunButton()->isEnabled());
        EXPECT_FALSE(pOther->GetView()->ConstructButton()->isEnabled());
    }
    m_pFrame->UpdateMenus();
    EXPECT_TRUE(CPaletteMenus::Instance().ComponentsMenu()->actions().first()->isEnabled());
    EXPECT_TRUE(m_pFrame->Action(Cmd::Run)->isEnabled());

    // The Run button of any other window now runs its circuit.
    CVonnView* pOther = m_pApp->Frames().last()->GetView();
    // Any remaining window can now run, and its Construct button ends that run.
    Click(pOther->RunButton());
    EXPECT_TRUE(pOther->IsRunning());
    EXPECT_TRUE(pOther->ConstructButton()->isEnabled());
    Click(pOther->ConstructButton());
    EXPECT_FALSE(pOther->IsRunning());
}

TEST_F(FramesTest, CascadeKeepsUsableSizesAndStaggersTheTitleBars) {
    StartWith(4);
    // A maximized window takes part as a normal one.
    m_pApp->Frames()[1]->showMaximized();
    CChildFrame* pActive = m_pApp->Frames()[2];
    Area()->setActiveSubWindow(pActive);
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::Cascade));
    Settle();
    const QRect rcArea = AreaRect();
    QList<QPoint> corners;
    // Stacking order lists the windows back to front; each must be unmaximized, inside the area
    // and at least half its width and height.
    for (QMdiSubWindow* pSub : Area()->subWindowList(QMdiArea::StackingOrder)) {
        EXPECT_FALSE(pSub->isMaximized());
        EXPECT_TRUE(rcArea.contains(pSub->geometry())) << pSub->windowTitle().toStdString();
        // A circuit window shows a good part of its workbench, not just a title bar.
        EXPECT_GE(pSub->width(), rcArea.width() / 2);
        EXPECT_GE(pSub->height(), rcArea.height() / 2);
        corners << pSub->pos();
    }
    // Back to front, each one title bar lower and further right than the one behind it.
    for (int i = 1; i < corners.size(); ++i) {
        // Each corner lies right of and below the one behind it, at most 40 pixels lower.
        EXPECT_GT(corners[i].x(), corners[i - 1].x());
        EXPECT_GT(corners[i].y(), corners[i - 1].y());
        EXPECT_LE(corners[i].y() - corners[i - 1].y(), 40);
    }
    // The window active before Cascade ends frontmost and stays active.
    EXPECT_EQ(Area()->subWindowList(QMdiArea::StackingOrder).last(), pActive);
    EXPECT_EQ(Area()->activeSubWindow(), pActive);
}

TEST_F(FramesTest, TileFillsTheAreaWithoutOverlapAndLeavesTheIconsFree) {
    StartWith(5);
    m_pApp->Frames()[4]->showMinimized();
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::ArrangeIcons));
    Settle();
    const QRect rcArea = AreaRect();
    const QRect rcIcon = m_pApp->Frames()[4]->geometry();
    // Arrange Icons puts the minimized window at the area's bottom-left corner.
    EXPECT_EQ(rcIcon.left(), rcArea.left());
    EXPECT_EQ(rcIcon.bottom(), rcArea.bottom());

    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::Tile));
    Settle();
    QList<QRect> tiles;
    for (CChildFrame* pFrame : m_pApp->Frames().mid(0, 4))
        tiles << pFrame->geometry();
    int nArea = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(rcArea.contains(tiles[i]));
        EXPECT_FALSE(tiles[i].intersects(rcIcon));
        for (int j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << " and " << j;
        // With no overlap, the summed tile areas can equal the area's width times the height above
        // the icon row only when the tiles fill it.
        nArea += tiles[i].width() * tiles[i].height();
    }
    // Together the tiles cover everything above the row of icons.
    EXPECT_EQ(nArea, rcArea.width() * (rcIcon.top() - rcArea.top()));
    EXPECT_TRUE(m_pApp->Frames()[4]->isMinimized());

    // Icons that do not fit one row go on in the row above.
    for (CChildFrame* pFrame : m_pApp->Frames())
        pFrame->showMinimized();
    // The main window becomes two icon widths plus 40 wide, so only two icons fit a row and
    // icons[2] must lie above icons[0].
    m_pFrame->setGeometry(0, 0, 2 * rcIcon.width() + 40, 700);
    Settle();
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::ArrangeIcons));
    QList<QRect> icons;
    for (CChildFrame* pFrame : m_pApp->Frames())
        icons << pFrame->geometry();
    for (int i = 0; i < icons.size(); ++i) {
        EXPECT_TRUE(AreaRect().contains(icons[i])) << i;
        for (int j = i + 1; j < icons.size(); ++j)
            EXPECT_FALSE(icons[i].intersects(icons[j])) << i << " and " << j;
    }
    EXPECT_LT(icons[2].top(), icons[0].top());
}

TEST_F(FramesTest, WindowMenuListsTheOpenCircuitsWithTheActiveOneChecked) {
    // The & of the name must show as && in the menu, since a single & marks a mnemonic in Qt menu
    // texts.
    const QString strPath = WriteDemoCircuit(QStringLiteral("R&D.kst"));
    StartWith(1);
    ASSERT_TRUE(m_pApp->OpenDocumentFile(strPath));
    m_pApp->OnFileNew();
    QMenu* pMenu = WindowMenu();
    m_pFrame->UpdateMenus();
    // Three commands, a separator, then the windows numbered in order of opening; the newest
    // window is active and so the only one checked.
    EXPECT_EQ(Texts(pMenu), (QStringList{"&Cascade", "&Tile", "&Arrange Icons", "-",
                                         "&1 Untitled-1", "&2 R&&D.kst", "&3 Untitled-2"}));
    EXPECT_EQ(CheckedTexts(pMenu), QStringList{"&3 Untitled-2"});

    // Opened from the menu bar, the Window menu activates a window by its digit, and brings
    // back a minimized one.
    m_pApp->Frames().first()->showMinimized();
    // Alt+W opens the Window menu; digit 1 activates the first window, restoring it from
    // minimized, and the main title follows it.
    QTest::keyClick(m_pFrame->windowHandle(), Qt::Key_W, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([pMenu] { return pMenu->isVisible(); }, 2000));
    QTest::keyClick(pMenu->windowHandle(), Qt::Key_1);
    Settle();
    EXPECT_EQ(m_pFrame->ActiveChild(), m_pApp->Frames().first());
    EXPECT_FALSE(m_pApp->Frames().first()->isMinimized());
    EXPECT_EQ(m_pFrame->windowTitle(), QStringLiteral("Selvik Electronics Workbench - Untitled-1"));
    m_pFrame->UpdateMenus();
    EXPECT_EQ(CheckedTexts(pMenu), QStringList{"&1 Untitled-1"});

    m_pApp->Frames()[1]->close();
    Settle();
    m_pFrame->UpdateMenus();
    // With the second window closed, the rest are numbered 1 and 2.
    EXPECT_EQ(Texts(pMenu).mid(4), (QStringList{"&1 Untitled-1", "&2 Untitled-2"}));
}

TEST_F(FramesTest, EveryAcceleratorHasExactlyOneAction) {
    // The table itself: each key once.
    std::map<QString, int> table;
    // Each key must parse and appear once in the table, keys compared by their QKeySequence text.
    for (const CMainFrame::SAccelerator& a : CMainFrame::Accelerators()) {
        const QKeySequence key(QString::fromLatin1(a.szKey));
        ASSERT_FALSE(key.isEmpty()) << a.szKey;
        EXPECT_EQ(++table[key.toString()], 1) << a.szKey << " is in the table twice";
    }

    // Everything in the main window that binds a key, with circuit windows open (one of them
    // maximized, which moves its controls into the menu bar).
    StartWith(3);
    m_pApp->Frames()[1]->showMaximized();
    Settle();
    std::map<QString, QStringList> owners;
    // Every table key must be bound by exactly one enabled QShortcut and by no QAction, so none is
    // ambiguous even with a maximized window's controls in the menu bar.
    for (QShortcut* pShortcut : m_pFrame->findChildren<QShortcut*>())
        if (pShortcut->isEnabled())
            owners[pShortcut->key().toString()] << QStringLiteral("accelerator");
    for (QAction* pAction : m_pFrame->findChildren<QAction*>())
        for (const QKeySequence& key : pAction->shortcuts())
            owners[key.toString()] << pAction->text();
    for (const auto& [strKey, nCount] : table)
        EXPECT_EQ(owners[strKey], QStringList{QStringLiteral("accelerator")})
            << strKey.toStdString();

    // Ctrl+W closes a window every time it is pressed.
    const QtMessageHandler pOld = qInstallMessageHandler(RecordWarning);
    g_warnings.clear();
    // Three presses of Ctrl+W close the three windows one by one, and no recorded warning may
    // contain "Ambiguous".
    for (int nLeft = 2; nLeft >= 0; --nLeft) {
        QTest::keyClick(m_pFrame->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(m_pApp->Frames().size(), nLeft);
    }
    qInstallMessageHandler(pOld);
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("Ambiguous")).isEmpty())
        << g_warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FramesTest, FileOpenStartsInTheExamplesThenInTheFolderLastUsed) {
    QStringList folders;
    // Records the starting folder of each File Open and cancels it by returning an empty name.
    m_pApp->m_pfnGetOpenFileName = [&folders](const QString& strFolder) {
        folders << strFolder;
        return QString();
    };
    StartWith(1);
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::FileOpen));
    const QString strExamples = kest::test::BinPath(QStringLiteral("examples"));
    ASSERT_TRUE(QFileInfo(strExamples).isDir());
    // The first dialog starts in the examples folder found through BinPath, compared by canonical
    // paths.
    EXPECT_EQ(QFileInfo(folders.value(0)).canonicalFilePath(),
              QFileInfo(strExamples).canonicalFilePath());

    const QString strPath = WriteDemoCircuit(QStringLiteral("mine.kst"));
    m_pApp->m_pfnGetOpenFileName = [&folders, strPath](const QString& strFolder) {
        folders << strFolder;
        return strPath;
    };
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::FileOpen));
    ASSERT_TRUE(m_pFrame->ExecuteCommand(Cmd::FileOpen));
    // The second call opens mine.kst, so the third starts in its folder.
    EXPECT_EQ(folders.value(2), m_dir.path());
    // The next start remembers it through the recent-file list.
    m_pApp->ExitInstance(0);
    // A new application with its own instance name; its open folder must come back from the
    // recent-file list.
    m_pApp = std::make_unique<CVonnApp>();
    m_pApp->m_strInstanceName = QStringLiteral("SelvikVonn-test-frames-%1").arg(quintptr(this));
    ASSERT_EQ(Start(), CVonnApp::Started);
    EXPECT_EQ(m_pApp->OpenFolder(), m_dir.path());
}

TEST_F(FramesTest, FileDialogShowsTheTypeOfCircuitFilesWhole) {
    StartWith(1);
    WriteDemoCircuit(QStringLiteral("shown.kst"));
    const auto pDialog =
        CVonnApp::MakeFileDialog(m_pFrame, QStringLiteral("Open"), m_dir.path(), false);
    pDialog->show();
    auto* pList = pDialog->findChild<QTreeView*>();
    ASSERT_NE(pList, nullptr);
    // The list fills in the background.
    QString strType;
    // Waits up to 5 seconds for the row of shown.kst and reads its third column, the type.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* pModel = pList->model();
            for (int nRow = 0; nRow < pModel->rowCount(pList->rootIndex()); ++nRow) {
                const QModelIndex name = pModel->index(nRow, 0, pList->rootIndex());
                if (name.data().toString() == QLatin1String("shown.kst"))
                    strType = name.siblingAtColumn(2).data().toString();
            }
            return !strType.isEmpty();
        },
        5000));
    EXPECT_EQ(strType, QStringLiteral("Electronics Files"));
    Settle();
    // The type column must be at least as wide as the type text, so the text shows whole.
    EXPECT_GE(pList->header()->sectionSize(2), pList->fontMetrics().horizontalAdvance(strType))
        << strType.toStdString();
}
