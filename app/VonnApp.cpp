/*
 * Runs the workbench's application object. InitInstance reads the command line, and either hands a
 * file to an already running instance or carries out the unregister and print switches; otherwise
 * it loads the profile, builds the main frame and opens the first circuit. ExitInstance saves the
 * profile and tears everything down. In between, the object owns the open circuit windows, each a
 * CChildFrame in the main frame's MDI area, and routes the file commands through OpenDocumentFile,
 * DoSave and SaveModified. The recent-file list lives in the profile and is written back after
 * each change.
 */
#include "VonnApp.h"

#include "AboutDlg.h"
#include "ChildFrame.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "PaletteMenus.h"
#include "PrintCommand.h"
#include "PrintSettings.h"
#include "ProgramState.h"
#include "ResourceArt.h"
#include "ScopeWnd.h"
#include "ShellRegistration.h"
#include "SingleInstance.h"
#include "Sound.h"
#include "SoundService.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <initializer_list>

namespace {

// Set by the constructor and cleared only by the destructor of the same object; Instance returns
// it, and it is null when no CVonnApp exists.
CVonnApp* g_pApp = nullptr;
const QString kSettingsSection = QStringLiteral("Settings");

// Each name matches with a /, - or -- prefix in any case, so "-Unregister" and "/UNREGSERVER" both
// count, while a bare name without a prefix does not.
bool IsSwitch(const QString& strArg, std::initializer_list<const char*> names) {
    for (const char* szName : names)
        for (const char* szPrefix : {"/", "-", "--"})
            if (strArg.compare(QLatin1String(szPrefix) + QLatin1String(szName),
                               Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

CVonnApp::CVonnApp() {
    g_pApp = this;
    m_strInstanceName = CSingleInstance::DefaultName();
    m_pfnAskSave = [](const QString& strText) {
        const auto button = QMessageBox::warning(
            QApplication::activeWindow(), QString::fromLatin1(kProductTitle), strText,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Any result other than Yes or No, such as closing the box, counts as Cancel.
        return button == QMessageBox::Yes ? Yes : button == QMessageBox::No ? No : Cancel;
    };
    m_pfnGetOpenFileName = [](const QString& strFolder) {
        const auto pDialog =
            MakeFileDialog(QApplication::activeWindow(), QStringLiteral("Open"), strFolder, false);
        // A cancelled dialog yields an empty path, which the callers treat as nothing chosen.
        return pDialog->exec() == QDialog::Accepted ? pDialog->selectedFiles().value(0) : QString();
    };
    m_pfnGetSaveFileName = [](const QString& strDefault) {
        const auto pDialog = MakeFileDialog(QApplication::activeWindow(), QStringLiteral("Save As"),
                                            strDefault, true);
        return pDialog->exec() == QDialog::Accepted ? pDialog->selectedFiles().value(0) : QString();
    };
}

CVonnApp::~CVonnApp() {
    if (g_pApp == this)
        g_pApp = nullptr;
}

CVonnApp* CVonnApp::Instance() {
    return g_pApp;
}

QString CVonnApp::HelpFilePath() {
    return ProgramState().ProgramFile(QStringLiteral("kest.html"));
}

std::unique_ptr<QFileDialog> CVonnApp::MakeFileDialog(QWidget* pParent, const QString& strCaption,
                                                      const QString& strPath, bool bSave) {
    auto pDialog =
        std::make_unique<QFileDialog>(pParent, strCaption, strPath, QString::fromLatin1(kFilter));
    pDialog->setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    pDialog->setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    pDialog->setViewMode(QFileDialog::Detail);
    // The columns after the name are sized to their contents, so dates and sizes are not cut off.
    pDialog->resize(760, 460);
    // A desktop's own dialog has no such list.
    if (auto* pList = pDialog->findChild<QTreeView*>())
        for (int nColumn = 1; nColumn < pList->header()->count(); ++nColumn)
            pList->header()->setSectionResizeMode(nColumn, QHeaderView::ResizeToContents);
    return pDialog;
}

QString CVonnApp::OpenFolder() const {
    // The folder of the most recent file is used first, if it still exists; otherwise the examples
    // folder beside the program, else the home folder.
    if (!m_recent.Files().isEmpty()) {
        const QString strFolder = QFileInfo(m_recent.Files().first()).absolutePath();
        if (QFileInfo(strFolder).isDir())
            return strFolder;
    }
    const QString strExamples = ProgramState().ProgramFile(QStringLiteral("examples"));
    return QFileInfo(strExamples).isDir() ? strExamples : QDir::homePath();
}

namespace {
// The simulation's effects go to the workbench's sound.
class CWorkbenchSound : public CSoundService {
public:
    // Forwards to the global functions; the :: prefix keeps the override from calling itself.
    void PlayEffect(const char* szName, bool bLooped) override { ::PlayEffect(szName, bLooped); }
    void StopEffects() override { ::StopEffects(); }
};
CWorkbenchSound g_sound;
} // namespace

CVonnApp::EStart CVonnApp::InitInstance(const QStringList& args) {
    CProgramState& state = ProgramState();
    SetSoundService(&g_sound);
    // What happens before the application object starts: the scroll-bar metrics.
    state.m_nVScrollWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    state.m_nHScrollHeight = state.m_nVScrollWidth;
    // Message hooks are filled in only when empty, so hooks installed earlier are kept.
    if (!state.m_pfnShowMessage)
        state.m_pfnShowMessage = [](const QString& strText) {
            QMessageBox::warning(QApplication::activeWindow(), QString::fromLatin1(kProductTitle),
                                 strText, QMessageBox::Ok);
        };
    if (!state.m_pfnAskYesNo)
        state.m_pfnAskYesNo = [](const QString& strText) {
            return QMessageBox::warning(
                       QApplication::activeWindow(), QString::fromLatin1(kProductTitle), strText,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        };

    bool bUnregister = false, bPrint = false;
    QString strFile;
    // The first argument that is neither a switch nor starts with '-' becomes the circuit, made
    // absolute before any hand-over, and later ones are ignored. An absolute path such as
    // /tmp/a.kst starts with '/' but matches no switch, so it is taken as the file.
    for (const QString& strArg : args) {
        if (IsSwitch(strArg, {"unregister", "unregserver"}))
            bUnregister = true;
        else if (PrintCommand::IsPrintCommand({strArg}))
            bPrint = true;
        else if (IsSwitch(strArg, {"dde", "embedding", "automation"}))
            continue;
        else if (strFile.isEmpty() && !strArg.startsWith(QLatin1Char('-')))
            strFile = QFileInfo(strArg).absoluteFilePath();
    }

    // 1. One instance: a later start hands its file to the first and ends.
    if (!bUnregister && !bPrint) {
        // This step is skipped for unregister and print, so those run even when a workbench is
        // already open. Claim returns false once the file has gone to the running instance, and
        // then this start ends.
        m_pSingleInstance = std::make_unique<CSingleInstance>(m_strInstanceName);
        if (!m_pSingleInstance->Claim(strFile))
            return HandedOver;
        connect(m_pSingleInstance.get(), &CSingleInstance::MessageReceived, this,
                &CVonnApp::OnInstanceMessage);
    }
    // 2, 3. Oscilloscope counter and program folder.
    state.m_nScopeCounter = 1;
    if (state.ProgramFolder().isEmpty() && !state.InitProgramFolder())
        return Failed;
    // 4. The main window's class: its icon and look.
    QApplication::setWindowIcon(CResourceArt::AppIcon());
    QApplication::setApplicationDisplayName(QString());
    // From here on SaveProfile may write; a start that fails before this point leaves the profile
    // file untouched.
    m_bClassRegistered = 1;
    // 5. Drawing tools.
    state.CreateDrawTools();
    // 7. Profile settings with a recent-file list of four.
    m_profile = CProfileFile();
    // A missing or unreadable profile is not an error: the sections stay empty and every setting
    // takes its default, here 0 preview pages.
    m_profile.Load();
    m_recent.ReadList(m_profile);
    PrintSettings().m_nPreviewPages =
        m_profile.GetInt(kSettingsSection, QStringLiteral("PreviewPages"), 0);
    // 12 (unregister): remove the shell registration and the profile, report and end.
    if (bUnregister) {
        const bool bOk = CShellRegistration::Unregister(m_profile.Path());
        state.ShowMessage(bOk ? QStringLiteral("System registry entries have been removed and the "
                                               "INI file (if any) was deleted.")
                              : QStringLiteral("Not all of the system registry entries (or INI "
                                               "file) were removed."));
        // Keeps ExitInstance from writing back the profile that was just deleted.
        m_bWriteProfile = false;
        return Unregistered;
    }
    if (bPrint) {
        // The print switches print without a window; then the program ends.
        PrintCommand::Run(args);
        // Returning Failed after printing ends the start before any main window is built.
        return Failed;
    }
    // 9, 10. Main frame, accepting dropped files.
    m_pMainFrame = std::make_unique<CMainFrame>();
    // Without a window manager a maximised window keeps its size: give it the screen, before
    // the command line's circuit places its oscilloscope windows along the frame's right edge.
    if (m_bShowMainWindow)
        if (QScreen* pScreen = QGuiApplication::primaryScreen())
            m_pMainFrame->setGeometry(pScreen->availableGeometry());
    // From here on, oscilloscope windows are made through the main frame; ExitInstance clears the
    // factory again before the frame goes.
    CScopeWnd::InstallFactory(m_pMainFrame.get());
    // 11. Shell registration of ".kst".
    if (m_bRegisterShell)
        CShellRegistration::Register(state.ProgramFile(QStringLiteral("kest")));
    // 12. The command line's request.
    if (strFile.isEmpty()) {
        // With no file on the command line the start opens a new untitled circuit, and failing to
        // make one aborts the start.
        if (!OnFileNew())
            return Failed;
    } else if (!OpenDocumentFile(strFile)) {
        return Failed;
    }
    // 13. Always maximised.
    if (m_bShowMainWindow) {
        m_pMainFrame->showMaximized();
        m_pMainFrame->update();
    }
    return Started;
}

int CVonnApp::ExitInstance(int nExitCode) {
    // The profile is saved first, while m_bClassRegistered is still 1; once it is cleared further
    // down, SaveProfile would do nothing.
    SaveProfile();
    if (m_pMainFrame) {
        // Circuit windows are deleted while the main frame and its MDI area still exist.
        CloseAllDocuments();
        CScopeDisplay::WindowFactory() = nullptr;
        m_pMainFrame.reset();
    }
    ProgramState().DeleteDrawTools();
    CPaletteMenus::Instance().Destroy();
    ProgramState().m_strProgramFolder.clear();
    m_bClassRegistered = 0;
    m_pSingleInstance.reset();
    return nExitCode;
}

void CVonnApp::SaveProfile() {
    // Writes nothing when startup never got as far as the profile, or after unregistering.
    if (m_bClassRegistered == 0 || !m_bWriteProfile)
        return;
    m_recent.WriteList(m_profile);
    m_profile.WriteInt(kSettingsSection, QStringLiteral("PreviewPages"),
                       PrintSettings().m_nPreviewPages);
    m_profile.Save();
}

int CVonnApp::PreviewPages() const {
    return PrintSettings().m_nPreviewPages;
}

QList<CChildFrame*> CVonnApp::Frames() const {
    QList<CChildFrame*> frames;
    // Only MDI subwindows that are circuit frames count; any other subwindow is left out.
    if (m_pMainFrame)
        for (QMdiSubWindow* pSub : m_pMainFrame->MdiArea()->subWindowList())
            if (auto* pFrame = qobject_cast<CChildFrame*>(pSub))
                frames.append(pFrame);
    return frames;
}

void CVonnApp::OnCommand(int nId) {
    switch (nId) {
    case Cmd::About: {
        CAboutDlg dlg(m_pMainFrame.get());
        dlg.exec();
        break;
    }
    case Cmd::FileNew:
        OnFileNew();
        break;
    case Cmd::FileOpen:
        OnFileOpen();
        break;
    case Cmd::PrintSetup:
        OnPrintSetup();
        break;
    case Cmd::FileSave:
    case Cmd::FileSaveAs:
        if (m_pMainFrame && m_pMainFrame->ActiveChild())
            DoSave(m_pMainFrame->ActiveChild()->GetDocument(), nId == Cmd::FileSaveAs);
        break;
    default:
        // The recent-file commands form a block of kSize ids; for example RecentFile + 2 opens the
        // third path, if the list is that long.
        if (nId >= Cmd::RecentFile && nId < Cmd::RecentFile + CRecentFileList::kSize) {
            const int i = nId - Cmd::RecentFile;
            if (i < m_recent.Files().size()) {
                const QString strPath = m_recent.Files()[i];
                if (!OpenDocumentFile(strPath)) {
                    // A file that can no longer be opened leaves the list.
                    m_recent.Remove(i);
                    SaveProfile();
                }
            }
        }
        break;
    }
}

void CVonnApp::OnPrintSetup() {
    // The page chosen here is the one every circuit window prints on.
    QPageSetupDialog dlg(&PrintSettings().Printer(), m_pMainFrame.get());
    dlg.exec();
}

CChildFrame* CVonnApp::CreateFrame(CVonnDoc* pDoc) {
    auto* pFrame = new CChildFrame(pDoc);
    // The frame is added, shown and initialised before it is made active, so the menus and the
    // caption then reflect the new circuit.
    m_pMainFrame->MdiArea()->addSubWindow(pFrame);
    CVonnView* pView = pFrame->GetView();
    // A revert request replaces this frame with its file reopened, or with a new circuit; see
    // Revert.
    connect(pView, &CVonnView::RevertRequested, this,
            [this, pFrame](const QString& strPath) { Revert(pFrame, strPath); });
    pFrame->show();
    pView->OnInitialUpdate();
    m_pMainFrame->MdiArea()->setActiveSubWindow(pFrame);
    m_pMainFrame->UpdateMenus();
    m_pMainFrame->UpdateCaption();
    return pFrame;
}

CChildFrame* CVonnApp::OnFileNew() {
    if (!m_pMainFrame)
        return nullptr;
    auto* pDoc = new CVonnDoc;
    if (!pDoc->OnNewDocument()) {
        delete pDoc;
        return nullptr;
    }
    // The counter is raised before use, so the first new circuit is Untitled-1 and the next is
    // Untitled-2.
    pDoc->SetTitle(QStringLiteral("Untitled-%1").arg(++m_nUntitled));
    return CreateFrame(pDoc);
}

void CVonnApp::OnFileOpen() {
    // With no file-dialog hook, nothing is opened.
    const QString strPath = m_pfnGetOpenFileName ? m_pfnGetOpenFileName(OpenFolder()) : QString();
    if (!strPath.isEmpty())
        OpenDocumentFile(strPath);
}

CChildFrame* CVonnApp::OpenDocumentFile(const QString& strPath) {
    if (!m_pMainFrame)
        return nullptr;
    const QString strFull = QFileInfo(strPath).absoluteFilePath();
    // The canonical path is empty when the file does not exist, and the canonical comparison is
    // then skipped.
    const QString strCanonical = QFileInfo(strPath).canonicalFilePath();
    for (CChildFrame* pFrame : Frames()) {
        const QString strOpen = pFrame->GetDocument()->GetPathName();
        // A circuit that is already open, under the same absolute path or reached through a
        // symbolic link, is brought forward instead of being opened twice. Untitled circuits have
        // no path and never match.
        if (!strOpen.isEmpty() &&
            (strOpen == strFull ||
             (!strCanonical.isEmpty() && QFileInfo(strOpen).canonicalFilePath() == strCanonical))) {
            m_pMainFrame->MdiArea()->setActiveSubWindow(pFrame);
            return pFrame;
        }
    }
    auto* pDoc = new CVonnDoc;
    QString strError;
    // On failure the document is deleted here, and its own message is shown, or the generic one
    // when it gave none.
    if (!pDoc->OnOpenDocument(strFull, &strError)) {
        delete pDoc;
        ProgramState().ShowMessage(strError.isEmpty() ? QString::fromLatin1(CVonnDoc::kFailedToOpen)
                                                      : strError);
        return nullptr;
    }
    AddToRecentFileList(strFull);
    return CreateFrame(pDoc);
}

void CVonnApp::AddToRecentFileList(const QString& strPath) {
    m_recent.Add(strPath);
    // Written at once, so that the list survives a crash and other starts see it.
    SaveProfile();
}

bool CVonnApp::DoSave(CVonnDoc* pDoc, bool bAskName) {
    if (!pDoc)
        return false;
    QString strPath = pDoc->GetPathName();
    if (bAskName || strPath.isEmpty()) {
        // The suggestion is the current path or the title, with .kst added when it has no suffix,
        // so an untitled circuit suggests Untitled-1.kst.
        QString strDefault = strPath.isEmpty() ? pDoc->GetTitle() : strPath;
        if (QFileInfo(strDefault).suffix().isEmpty())
            strDefault += QStringLiteral(".kst");
        strPath = m_pfnGetSaveFileName ? m_pfnGetSaveFileName(strDefault) : QString();
        if (strPath.isEmpty())
            return false;
        // A name typed without a suffix also gets .kst; a name with any other suffix keeps it.
        if (QFileInfo(strPath).suffix().isEmpty())
            strPath += QStringLiteral(".kst");
    }
    QString strError;
    if (!pDoc->OnSaveDocument(strPath, &strError)) {
        ProgramState().ShowMessage(strError.isEmpty() ? QString::fromLatin1(CVonnDoc::kFailedToSave)
                                                      : strError);
        return false;
    }
    // The list records the path the document reports after saving, not strPath.
    AddToRecentFileList(pDoc->GetPathName());
    return true;
}

bool CVonnApp::SaveModified(CVonnDoc* pDoc) {
    if (!pDoc || !pDoc->IsModified())
        return true;
    const QString strName = pDoc->GetPathName().isEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
    // Without a prompt hook the answer is No and the caller goes on. Yes returns the result of
    // saving, so a cancelled Save As also stops the caller.
    switch (m_pfnAskSave ? m_pfnAskSave(QStringLiteral("Save changes to %1?").arg(strName)) : No) {
    case Yes:
        return DoSave(pDoc, false);
    case No:
        return true;
    case Cancel:
        break;
    }
    return false;
}

bool CVonnApp::SaveAllModified() {
    // Stops at the first circuit whose save is cancelled or fails, and the circuits after it are
    // not asked about.
    for (CChildFrame* pFrame : Frames())
        if (!SaveModified(pFrame->GetDocument()))
            return false;
    return true;
}

void CVonnApp::CloseAllDocuments() {
    // Deletes every circuit window without asking to save.
    for (CChildFrame* pFrame : Frames()) {
        m_pMainFrame->MdiArea()->removeSubWindow(pFrame);
        delete pFrame;
    }
    if (m_pMainFrame)
        m_pMainFrame->UpdateMenus();
}

void CVonnApp::Revert(CChildFrame* pFrame, const QString& strPath) {
    // The request comes from inside the view's own handler: finish it first.
    QTimer::singleShot(0, this, [this, pFrame, strPath] {
        // The frame may have been closed before the deferred call runs, so it is looked up again
        // and the revert is dropped when it is gone; an empty path reverts to a new untitled
        // circuit.
        if (!Frames().contains(pFrame))
            return;
        m_pMainFrame->MdiArea()->removeSubWindow(pFrame);
        delete pFrame;
        if (strPath.isEmpty())
            OnFileNew();
        else
            OpenDocumentFile(strPath);
        m_pMainFrame->UpdateMenus();
    });
}

void CVonnApp::OnInstanceMessage(const QString& strMessage) {
    if (!m_pMainFrame)
        return;
    // An empty message, from a later start without a file, only brings the window forward.
    if (!strMessage.isEmpty())
        OpenDocumentFile(strMessage);
    // A minimised workbench is restored maximised, matching how it starts.
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->showMaximized();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}
