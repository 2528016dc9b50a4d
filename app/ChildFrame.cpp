/*
 * An MDI subwindow that owns one circuit document and the view showing it, keeps its caption in
 * step with the document's title, and strips from its system menu any key that the main frame's
 * accelerators also bind. Activation focuses the view, has the main frame build the Components
 * menu, and tells the view it is active. Closing asks the application to save a modified document
 * unless CloseWithoutPrompt set the skip flag first. WA_DeleteOnClose then deletes the frame, its
 * view and the document it parents.
 */
#include "ChildFrame.h"

#include "MainFrame.h"
#include "PaletteMenus.h"
#include "ResourceArt.h"
#include "VonnApp.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QCloseEvent>
#include <QMenu>

CChildFrame::CChildFrame(CVonnDoc* pDoc, QWidget* pParent) : QMdiSubWindow(pParent), m_pDoc(pDoc) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(CResourceArt::DocumentIcon());
    // Parenting the document to the frame makes Qt delete it along with the frame.
    m_pDoc->setParent(this);
    m_pView = new CVonnView(m_pDoc, this);
    setWidget(m_pView);
    connect(m_pDoc, &CVonnDoc::TitleChanged, this, &CChildFrame::UpdateCaption);
    UpdateCaption();
    resize(640, 480);
    // The system menu binds keys of its own (Close on Ctrl+W); where the main frame's
    // accelerators bind the same key, the key would be ambiguous and reach either at random.
    if (QMenu* pMenu = systemMenu())
        for (QAction* pAction : pMenu->actions()) {
            QList<QKeySequence> keys = pAction->shortcuts();
            // Drops every key equal to one in the accelerator table; for example Close loses
            // Ctrl+W, which then reaches FileClose alone.
            keys.removeIf([](const QKeySequence& key) {
                for (const CMainFrame::SAccelerator& a : CMainFrame::Accelerators())
                    if (key == QKeySequence(QString::fromLatin1(a.szKey)))
                        return true;
                return false;
            });
            pAction->setShortcuts(keys);
        }
}

// The document, a child of the frame, is deleted later by the QObject base destructor, so deleting
// the view here fixes the order.
CChildFrame::~CChildFrame() {
    // The view goes before the document it shows.
    delete m_pView;
    m_pView = nullptr;
}

void CChildFrame::UpdateCaption() {
    setWindowTitle(m_pDoc->GetTitle());
    // The main frame's title includes the active child's caption, so it is refreshed too.
    if (CVonnApp::Instance() && CVonnApp::Instance()->MainFrame())
        CVonnApp::Instance()->MainFrame()->UpdateCaption();
}

void CChildFrame::ActivateFrame() {
    m_pView->setFocus();
    if (CVonnApp::Instance() && CVonnApp::Instance()->MainFrame())
        CVonnApp::Instance()->MainFrame()->BuildComponentsMenu();
    m_pView->OnActivateView(true);
}

void CChildFrame::CloseWithoutPrompt() {
    m_bSkipPrompt = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* pEvent) {
    // Ignoring the event keeps the window open when the user cancels the save prompt.
    if (!m_bSkipPrompt && CVonnApp::Instance() && !CVonnApp::Instance()->SaveModified(m_pDoc)) {
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
}
