/*
 * Builds and drives the view fixture. SetUp silences two expected offscreen notes, points program
 * state at the built program with 16-pixel scroll bars, collects shown messages, and then makes a
 * new document with a shown, focused view; TearDown undoes these steps. Every input helper sends
 * its events through the view's window handle, so the helpers depend on the exposed window that
 * SetUp waits for.
 */
#include "ViewFixture.h"

#include "ProgramState.h"
#include "TestSupport.h"
#include "ViewList.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

namespace kest::test {

namespace {

// Holds the handler that was installed before SetUp so QuietHandler can forward other messages to
// it and TearDown can put it back.
QtMessageHandler g_pfnPreviousHandler = nullptr;

// The offscreen platform cannot grab the mouse for real (Qt still routes the events to the
// grabbing widget), and presses beyond the view are meant: neither note is news.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& strText) {
    if (strText.contains(QLatin1String("does not support grabbing the mouse")) ||
        strText.contains(QLatin1String("occurs outside target window")))
        return;
    if (g_pfnPreviousHandler)
        g_pfnPreviousHandler(type, context, strText);
}

} // namespace

void CViewFixture::SetUp() {
    g_pfnPreviousHandler = qInstallMessageHandler(QuietHandler);
    ProgramState().SetProgramFolderFromExecutable(BinPath(QStringLiteral("kest")));
    ProgramState().m_nVScrollWidth = 16;
    ProgramState().m_nHScrollHeight = 16;
    // Messages the program would show are appended to m_messages for the test to compare.
    ProgramState().m_pfnShowMessage = [this](const QString& s) { m_messages << s; };
    m_pDoc = std::make_unique<CVonnDoc>();
    m_pDoc->OnNewDocument();
    m_pView = std::make_unique<CVonnView>(m_pDoc.get());
    m_pView->resize(416, 336);
    m_pView->show();
    m_pView->OnInitialUpdate();
    m_pView->activateWindow();
    m_pView->setFocus();
    // Input sent before the window is exposed may not reach the view, so SetUp fails here instead.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pView.get()));
}

void CViewFixture::TearDown() {
    // If this view is the one that ViewList records as running, it is switched back to
    // construction before it is destroyed, so the shared record does not outlive it.
    if (m_pView && ViewList().m_pRunningView == m_pView.get())
        m_pView->OnConstruct();
    // The view is destroyed first; the document it was built on lives until the fixture itself is
    // destroyed.
    m_pView.reset();
    ProgramState().m_pfnShowMessage = nullptr;
    qInstallMessageHandler(g_pfnPreviousHandler);
}

QWindow* CViewFixture::Window() const {
    return m_pView->windowHandle();
}

void CViewFixture::Press(QPoint pt, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(Window(), Qt::LeftButton, modifiers, pt);
}

void CViewFixture::Release(QPoint pt, Qt::KeyboardModifiers modifiers) {
    QTest::mouseRelease(Window(), Qt::LeftButton, modifiers, pt);
}

void CViewFixture::Move(QPoint pt) {
    QTest::mouseMove(Window(), pt);
}

void CViewFixture::Click(QPoint pt, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(Window(), Qt::LeftButton, modifiers, pt);
}

void CViewFixture::DoubleClick(QPoint pt) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, pt);
}

void CViewFixture::RightPress(QPoint pt) {
    QTest::mousePress(Window(), Qt::RightButton, {}, pt);
}

void CViewFixture::RightRelease(QPoint pt) {
    QTest::mouseRelease(Window(), Qt::RightButton, {}, pt);
}

void CViewFixture::Drag(QPoint from, QPoint to) {
    Press(from);
    Move(to);
    Release(to);
}

void CViewFixture::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Window(), key, modifiers);
}

void CViewFixture::Wait(int nMs) {
    QTest::qWait(nMs);
}

// True while the view holds the mouse grab, as it does between a press and its release.
bool CViewFixture::Grabbed() const {
    return QWidget::mouseGrabber() == m_pView.get();
}

QImage CViewFixture::Shot() const {
    return m_pView->grab().toImage();
}

} // namespace kest::test
