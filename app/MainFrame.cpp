/*
 * Builds the main window around an MDI area and sends every command id along one path. Menu items,
 * window-wide shortcuts, recent-file entries and window-list entries all call ExecuteCommand,
 * which checks IsCommandEnabled; OnCommand then tries the active view, then the frame's own cases,
 * then the application. Two menu sets are built once, one for no open circuit and one for an
 * active circuit window. UpdateMenus switches the bar between them by whether any subwindow
 * exists, re-enables each action, and regenerates the recent-file and window entries every time.
 * Dropped .kst files are opened through the application.
 */
#include "MainFrame.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "HelpWindow.h"
#include "Mixer.h"
#include "PaletteMenus.h"
#include "ProfileFile.h"
#include "ResourceArt.h"
#include "ViewList.h"
#include "VolumeDlg.h"
#include "VonnApp.h"
#include "VonnView.h"
#include "WindowArrange.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QWhatsThis>

namespace {

// Only local files with a .kst suffix in any letter case count; remote URLs are refused.
bool IsCircuitFile(const QUrl& url) {
    return url.isLocalFile() &&
           url.toLocalFile().endsWith(QStringLiteral(".kst"), Qt::CaseInsensitive);
}

} // namespace

// Each key string is parsed with QKeySequence, and two keys may share a command, as Del and
// Backspace both map to Delete. The child frame reads this same table to strip clashing keys from
// its system menu.
const std::vector<CMainFrame::SAccelerator>& CMainFrame::Accelerators() {
    static const std::vector<SAccelerator> kTable = {
        {"Ctrl+A", Cmd::SelectAll},
        {"Ctrl+C", Cmd::Copy},
        {"Ctrl+E", Cmd::Construct},
        {"Ctrl+N", Cmd::FileNew},
        {"Ctrl+O", Cmd::FileOpen},
        {"Ctrl+P", Cmd::Print},
        {"Ctrl+Q", Cmd::Quit},
        {"Ctrl+R", Cmd::Run},
        {"Ctrl+S", Cmd::FileSave},
        {"Ctrl+V", Cmd::Paste},
        {"Backspace", Cmd::Delete},
        {"Del", Cmd::Delete},
        {"Shift+Del", Cmd::Cut},
        {"F1", Cmd::HelpTopics},
        {"Shift+F1", Cmd::ContextHelp},
        {"F6", Cmd::NextPane},
        {"Shift+F6", Cmd::PrevPane},
        {"Ctrl+Ins", Cmd::Copy},
        {"Shift+Ins", Cmd::Paste},
        {"Ctrl+W", Cmd::FileClose},
        {"Ctrl+X", Cmd::Cut},
        {"Ctrl+Shift+X", Cmd::DeleteAll},
        {"Ctrl+Shift+Y", Cmd::RemoveConnections},
        {"Ctrl+Z", Cmd::Undo},
    };
    return kTable;
}

CMainFrame::CMainFrame() {
    setWindowTitle(QString::fromLatin1(kProductTitle));
    setWindowIcon(CResourceArt::AppIcon());
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_pMdiArea);
    // Activating a subwindow refreshes the menus, activates the frame and retitles the main
    // window.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // Views say when the Components menu must be greyed (their circuit runs) or enabled.
    connect(&ViewList(), &CViewList::EnableComponents, this,
            [](bool bEnable) { CPaletteMenus::Instance().EnableGroups(bEnable); });
    BuildMenus();
    // Starts on the no-circuit bar; this first call always fills the bar because it is still
    // empty.
    ShowMenuBar(false);
    for (const SAccelerator& a : Accelerators()) {
        auto* pShortcut = new QShortcut(QKeySequence(QString::fromLatin1(a.szKey)), this);
        // WindowShortcut makes each key work while any widget of the main window has focus, child
        // frames included.
        pShortcut->setContext(Qt::WindowShortcut);
        const int nId = a.nCommand;
        connect(pShortcut, &QShortcut::activated, this, [this, nId] { ExecuteCommand(nId); });
        // A key bound twice fires activatedAmbiguously instead of activated; handling it the same
        // way keeps the accelerator working.
        connect(pShortcut, &QShortcut::activatedAmbiguously, this,
                [this, nId] { ExecuteCommand(nId); });
        m_shortcuts.push_back(pShortcut);
    }
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame() = default;

// Adds a menu item that carries its command id in data() and the object name cmd<id>, sends its
// trigger through ExecuteCommand, and records it under its id in the given map.
QAction* CMainFrame::MakeAction(std::map<int, QAction*>& actions, QMenu* pMenu, const char* szText,
                                int nId) {
    // Text after a tab only fills the menu's shortcut column; the keys themselves come from the
    // accelerator table.
    QAction* pAction = pMenu->addAction(QString::fromLatin1(szText));
    pAction->setData(nId);
    pAction->setObjectName(QStringLiteral("cmd%1").arg(nId));
    connect(pAction, &QAction::triggered, this, [this, nId] { ExecuteCommand(nId); });
    actions[nId] = pAction;
    return pAction;
}

void CMainFrame::BuildMenus() {
    // Every top-level menu refreshes enabled states just before it opens.
    auto newMenu = [this](std::vector<QMenu*>& menus, const char* szTitle) {
        auto* pMenu = new QMenu(QString::fromLatin1(szTitle), this);
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenus);
        menus.push_back(pMenu);
        return pMenu;
    };
    const char* szAbout = "&About 'Selvik Electronics Workbench' ...";

    // Menu 128: no circuit open.
    QMenu* pFile = newMenu(m_menus128, "&File");
    MakeAction(m_actions128, pFile, "&New\tCtrl+N", Cmd::FileNew);
    MakeAction(m_actions128, pFile, "&Open...\tCtrl+O", Cmd::FileOpen);
    pFile->addSeparator();
    MakeAction(m_actions128, pFile, "P&rint Setup...", Cmd::PrintSetupNoCircuit);
    pFile->addSeparator();
    // A placeholder. FillRecentFiles inserts the real recent entries before it and shows it,
    // greyed, only when the list is empty.
    MakeAction(m_actions128, pFile, "Recent File", Cmd::RecentFile);
    pFile->addSeparator();
    MakeAction(m_actions128, pFile, "&Quit\tCtrl+Q", Cmd::Quit);
    QMenu* pHelp = newMenu(m_menus128, "&Help");
    MakeAction(m_actions128, pHelp, "&Help Topics\tF1", Cmd::HelpTopics);
    pHelp->addSeparator();
    MakeAction(m_actions128, pHelp, szAbout, Cmd::About);

    // Menu 129: a circuit window is active.
    pFile = newMenu(m_menus129, "&File");
    MakeAction(m_actions129, pFile, "&New\tCtrl+N", Cmd::FileNew);
    MakeAction(m_actions129, pFile, "&Open...\tCtrl+O", Cmd::FileOpen);
    MakeAction(m_actions129, pFile, "&Close\tCtrl+W", Cmd::FileClose);
    pFile->addSeparator();
    MakeAction(m_actions129, pFile, "&Save\tCtrl+S", Cmd::FileSave);
    MakeAction(m_actions129, pFile, "Save &As...", Cmd::FileSaveAs);
    MakeAction(m_actions129, pFile, "R&evert", Cmd::Revert);
    pFile->addSeparator();
    MakeAction(m_actions129, pFile, "&Run\tCtrl+R", Cmd::Run);
    MakeAction(m_actions129, pFile, "Cons&truct\tCtrl+U", Cmd::Construct);
    pFile->addSeparator();
    MakeAction(m_actions129, pFile, "&Print...\tCtrl+P", Cmd::Print);
    MakeAction(m_actions129, pFile, "Print Pre&view", Cmd::PrintPreview);
    MakeAction(m_actions129, pFile, "Print Size...", Cmd::PrintSize);
    MakeAction(m_actions129, pFile, "P&rint Setup...", Cmd::PrintSetup);
    pFile->addSeparator();
    // This submenu is parented to File and is not kept in m_menus129, so it gets its own
    // aboutToShow hook here.
    auto* pPrefs = new QMenu(QStringLiteral("Preferences..."), pFile);
    connect(pPrefs, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenus);
    MakeAction(m_actions129, pPrefs, "Sound Volume...", Cmd::SoundVolume);
    MakeAction(m_actions129, pPrefs, "Workbench Size...", Cmd::WorkbenchSize);
    pFile->addMenu(pPrefs);
    pFile->addSeparator();
    MakeAction(m_actions129, pFile, "Recent File", Cmd::RecentFile);
    pFile->addSeparator();
    MakeAction(m_actions129, pFile, "&Quit\tCtrl+Q", Cmd::Quit);
    QMenu* pEdit = newMenu(m_menus129, "&Edit");
    MakeAction(m_actions129, pEdit, "&Undo\tCtrl+Z", Cmd::Undo);
    pEdit->addSeparator();
    MakeAction(m_actions129, pEdit, "Cu&t\tCtrl+X", Cmd::Cut);
    MakeAction(m_actions129, pEdit, "&Paste\tCtrl+V", Cmd::Paste);
    MakeAction(m_actions129, pEdit, "&Copy\tCtrl+C", Cmd::Copy);
    pEdit->addSeparator();
    MakeAction(m_actions129, pEdit, "&Delete\tDel", Cmd::Delete);
    MakeAction(m_actions129, pEdit, "&Select all components\tCtrl+A", Cmd::SelectAll);
    MakeAction(m_actions129, pEdit, "Delete all components\tCtrl+Shift+X", Cmd::DeleteAll);
    MakeAction(m_actions129, pEdit, "Remove all connections\tCtrl+Shift+Y", Cmd::RemoveConnections);
    QMenu* pWindow = newMenu(m_menus129, "&Window");
    // Kept so that FillWindowList can append the open windows after Arrange Icons.
    m_pWindowMenu = pWindow;
    MakeAction(m_actions129, pWindow, "&Cascade", Cmd::Cascade);
    MakeAction(m_actions129, pWindow, "&Tile", Cmd::Tile);
    MakeAction(m_actions129, pWindow, "&Arrange Icons", Cmd::ArrangeIcons);
    pHelp = newMenu(m_menus129, "&Help");
    MakeAction(m_actions129, pHelp, "&Help Topics\tF1", Cmd::HelpTopics);
    pHelp->addSeparator();
    MakeAction(m_actions129, pHelp, szAbout, Cmd::About);
}

void CMainFrame::ShowMenuBar(bool bCircuit) {
    // This check also ends the mutual call with UpdateMenus, which calls back here first: on that
    // second call the state matches and the bar is filled.
    if (bCircuit == m_bCircuitMenu && !menuBar()->actions().isEmpty())
        return;
    m_bCircuitMenu = bCircuit;
    QMenuBar* pBar = menuBar();
    // Clearing and refilling swaps the whole menu set; the menus are children of the frame and are
    // reused from the vectors.
    pBar->clear();
    for (QMenu* pMenu : bCircuit ? m_menus129 : m_menus128)
        pBar->addMenu(pMenu);
    // The circuit menu bar carries the Components menu once it has been built.
    if (bCircuit && CPaletteMenus::Instance().IsBuilt())
        CPaletteMenus::Instance().BuildComponentsMenu(pBar, this);
    UpdateMenus();
}

QList<QMenu*> CMainFrame::MenuBarMenus() const {
    QList<QMenu*> menus;
    for (QAction* pAction : menuBar()->actions())
        if (pAction->menu())
            menus.append(pAction->menu());
    return menus;
}

QAction* CMainFrame::Action(int nId) const {
    if (nId > Cmd::RecentFile && nId < Cmd::RecentFile + CRecentFileList::kSize) {
        const size_t i = size_t(nId - Cmd::RecentFile);
        return i < m_recentActions.size() ? m_recentActions[i] : nullptr;
    }
    // The base id returns the first real entry; with no recent files it falls through to the
    // placeholder in the map. For a higher id, RecentFile+2 returns the third entry, or null when
    // fewer than three exist.
    if (nId == Cmd::RecentFile && !m_recentActions.empty())
        return m_recentActions.front();
    // Window-list ids are matched by the id stored in each action's data, not by position, because
    // the separator also sits in m_windowActions.
    if (nId >= Cmd::FirstWindow) {
        for (QAction* pAction : m_windowActions)
            if (pAction->data().toInt() == nId)
                return pAction;
        return nullptr;
    }
    // Lookups follow the bar shown now, so an id that is only in the circuit menu yields null
    // while the no-circuit bar is up.
    const auto& actions = m_bCircuitMenu ? m_actions129 : m_actions128;
    const auto it = actions.find(nId);
    return it == actions.end() ? nullptr : it->second;
}

CChildFrame* CMainFrame::ActiveChild() const {
    return qobject_cast<CChildFrame*>(m_pMdiArea->activeSubWindow());
}

CVonnView* CMainFrame::ActiveView() const {
    CChildFrame* pChild = ActiveChild();
    return pChild ? pChild->GetView() : nullptr;
}

bool CMainFrame::IsCommandEnabled(int nId) const {
    // A view that claims the id decides alone; the switch below covers only ids that no view
    // handles.
    if (CVonnView* pView = ActiveView(); pView && pView->HandlesCommand(nId))
        return pView->IsCommandEnabled(nId);
    const bool bChild = ActiveChild() != nullptr;
    switch (nId) {
    case Cmd::FileNew:
    case Cmd::FileOpen:
    case Cmd::PrintSetup:
    case Cmd::Quit:
    case Cmd::About:
    case Cmd::HelpTopics:
    case Cmd::HelpIndex:
    case Cmd::DefaultHelp:
    case Cmd::ContextHelp:
    case Cmd::SoundVolume:
        return true;
    case Cmd::FileClose:
    case Cmd::FileSave:
    case Cmd::FileSaveAs:
    case Cmd::Cascade:
    case Cmd::Tile:
    case Cmd::ArrangeIcons:
        return bChild;
    default:
        // Recent-file entry i is enabled only when the application lists more than i files; with
        // no application every entry is disabled.
        if (nId >= Cmd::RecentFile && nId < Cmd::RecentFile + CRecentFileList::kSize)
            return CVonnApp::Instance() &&
                   nId - Cmd::RecentFile < CVonnApp::Instance()->RecentFiles().Files().size();
        // Window entry i is enabled while at least i+1 subwindows exist.
        if (nId >= Cmd::FirstWindow)
            return nId - Cmd::FirstWindow < m_pMdiArea->subWindowList().size();
        // Any other id is disabled here.
        return false;
    }
}

bool CMainFrame::ExecuteCommand(int nId) {
    // Menus, shortcuts and list entries all pass here, so a disabled command is ignored even when
    // its key is pressed.
    if (!IsCommandEnabled(nId))
        return false;
    OnCommand(nId);
    return true;
}

void CMainFrame::OnCommand(int nId) {
    CVonnApp* pApp = CVonnApp::Instance();
    // A view that handles the command ends the routing; menus are refreshed because the command
    // may have changed what is enabled.
    if (CVonnView* pView = ActiveView(); pView && pView->OnCommand(nId)) {
        UpdateMenus();
        return;
    }
    switch (nId) {
    case Cmd::SoundVolume: {
        // The mixer exists only for the length of the volume command.
        CAlsaMixer mixer;
        RunSoundVolumeCommand(mixer, this);
        break;
    }
    case Cmd::HelpTopics:
    case Cmd::HelpIndex:
    case Cmd::DefaultHelp:
        ShowHelp();
        break;
    case Cmd::ContextHelp:
        QWhatsThis::enterWhatsThisMode();
        break;
    case Cmd::Quit:
        // Goes through closeEvent, where a cancelled save prompt can still refuse the close.
        close();
        break;
    case Cmd::Cascade:
        CWindowArrange::Cascade(m_pMdiArea);
        break;
    case Cmd::Tile:
        CWindowArrange::Tile(m_pMdiArea);
        break;
    case Cmd::ArrangeIcons:
        CWindowArrange::ArrangeIcons(m_pMdiArea);
        break;
    case Cmd::FileClose:
        if (CChildFrame* pChild = ActiveChild())
            pChild->close();
        break;
    default:
        // Ids from FirstWindow up select the subwindow at their offset. Everything else goes to
        // the application, or nowhere when there is none.
        if (nId >= Cmd::FirstWindow)
            ActivateWindow(nId - Cmd::FirstWindow);
        else if (pApp)
            pApp->OnCommand(nId);
        break;
    }
    UpdateMenus();
}

void CMainFrame::ActivateWindow(int nIndex) {
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    // Ids whose window has since closed are ignored.
    if (nIndex < 0 || nIndex >= windows.size())
        return;
    QMdiSubWindow* pSub = windows[nIndex];
    // A minimized window is restored first so that activating it also shows it.
    if (pSub->isMinimized())
        pSub->showNormal();
    m_pMdiArea->setActiveSubWindow(pSub);
}

void CMainFrame::FillWindowList() {
    // The previous entries, separator included, are removed now. deleteLater defers their deletion
    // to the event loop, so an action still being handled, such as the one just triggered,
    // survives until then.
    for (QAction* pAction : m_windowActions) {
        m_pWindowMenu->removeAction(pAction);
        pAction->deleteLater();
    }
    m_windowActions.clear();
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    // With no subwindow the menu ends at Arrange Icons, without a separator.
    if (windows.isEmpty())
        return;
    m_windowActions.push_back(m_pWindowMenu->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QString strTitle = windows[i]->windowTitle();
        // A literal ampersand in a title is doubled so the menu shows it instead of taking it as a
        // mnemonic.
        strTitle.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine are reached by their digit.
        const QString strText = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(strTitle)
                                      : QStringLiteral("%1 %2").arg(i + 1).arg(strTitle);
        QAction* pAction = m_pWindowMenu->addAction(strText);
        const int nId = Cmd::FirstWindow + i;
        pAction->setData(nId);
        pAction->setObjectName(QStringLiteral("cmd%1").arg(nId));
        pAction->setCheckable(true);
        // Only the active subwindow's entry is checked.
        pAction->setChecked(windows[i] == m_pMdiArea->activeSubWindow());
        connect(pAction, &QAction::triggered, this, [this, nId] { ExecuteCommand(nId); });
        m_windowActions.push_back(pAction);
    }
}

void CMainFrame::ShowHelp() {
    // The help window is created on first use, parented to the frame, and reused afterwards.
    if (!m_pHelp)
        m_pHelp = new CHelpWindow(this);
    m_pHelp->ShowHelp(CVonnApp::HelpFilePath());
}

void CMainFrame::FillRecentFiles(QMenu* pMenu, QAction* pPlaceholder) {
    for (QAction* pAction : m_recentActions) {
        pMenu->removeAction(pAction);
        pAction->deleteLater();
    }
    m_recentActions.clear();
    const QStringList files =
        CVonnApp::Instance() ? CVonnApp::Instance()->RecentFiles().Files() : QStringList();
    // The placeholder shows, greyed, only when there are no recent files.
    pPlaceholder->setVisible(files.isEmpty());
    pPlaceholder->setEnabled(false);
    for (int i = 0; i < files.size(); ++i) {
        // Entry i gets id RecentFile+i, so the third file has RecentFile+2; MenuText is given the
        // current folder along with the index and path.
        auto* pAction =
            new QAction(CRecentFileList::MenuText(i, files[i], QDir::currentPath()), pMenu);
        const int nId = Cmd::RecentFile + i;
        pAction->setData(nId);
        pAction->setObjectName(QStringLiteral("cmd%1").arg(nId));
        connect(pAction, &QAction::triggered, this, [this, nId] { ExecuteCommand(nId); });
        pMenu->insertAction(pPlaceholder, pAction);
        m_recentActions.push_back(pAction);
    }
}

void CMainFrame::UpdateMenus() {
    // Switches bars by whether any subwindow is open; ShowMenuBar guards against calling back
    // endlessly.
    ShowMenuBar(!m_pMdiArea->subWindowList().isEmpty());
    auto& actions = m_bCircuitMenu ? m_actions129 : m_actions128;
    for (auto& [nId, pAction] : actions)
        if (nId != Cmd::RecentFile)
            pAction->setEnabled(IsCommandEnabled(nId));
    // Both menu sets hold a RecentFile placeholder, so this entry exists; its parent is the File
    // menu it was added to.
    QAction* pPlaceholder = actions[Cmd::RecentFile];
    FillRecentFiles(qobject_cast<QMenu*>(pPlaceholder->parent()), pPlaceholder);
    FillWindowList();
    // Palette groups are greyed while the active view's circuit runs; without a view their state
    // is left as it was.
    if (CPaletteMenus::Instance().IsBuilt())
        if (CVonnView* pView = ActiveView())
            CPaletteMenus::Instance().EnableGroups(!pView->IsRunning());
}

void CMainFrame::UpdateCaption() {
    const QString strTitle = QString::fromLatin1(kProductTitle);
    CChildFrame* pChild = ActiveChild();
    // Product title, then " - " and the active child's caption; with no child, the product title
    // alone.
    setWindowTitle(pChild ? strTitle + QStringLiteral(" - ") + pChild->windowTitle() : strTitle);
}

void CMainFrame::BuildComponentsMenu() {
    CPaletteMenus::Instance().BuildComponentsMenu(menuBar(), this);
}

void CMainFrame::OnSubWindowActivated() {
    // Menus come first so that the circuit bar is up before the child's ActivateFrame inserts the
    // Components menu into it.
    UpdateMenus();
    if (CChildFrame* pChild = ActiveChild())
        pChild->ActivateFrame();
    UpdateCaption();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    CVonnApp* pApp = CVonnApp::Instance();
    // If any save prompt is refused, the main window and every document stay open.
    if (pApp && !pApp->SaveAllModified()) {
        pEvent->ignore();
        return;
    }
    // Documents are closed before the window itself closes.
    if (pApp)
        pApp->CloseAllDocuments();
    QMainWindow::closeEvent(pEvent);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    const QMimeData* pData = pEvent->mimeData();
    // The drag is accepted as soon as any URL is a circuit file; otherwise the event stays
    // ignored.
    if (pData->hasUrls())
        for (const QUrl& url : pData->urls())
            if (IsCircuitFile(url)) {
                pEvent->acceptProposedAction();
                return;
            }
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    CVonnApp* pApp = CVonnApp::Instance();
    if (!pApp)
        return;
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (IsCircuitFile(url))
            pApp->OpenDocumentFile(url.toLocalFile());
    pEvent->acceptProposedAction();
    // Gives the main window focus after the drop.
    activateWindow();
}
