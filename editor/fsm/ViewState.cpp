/*
 * Default behaviour for every mode: double-clicks and keys go to the view's shared handlers, and
 * EndGesture resets the view to idle.
 */
#include "ViewState.h"

#include "EditKeys.h"
#include "VonnView.h"

#include <QMouseEvent>

void CViewState::OnLButtonDblClk(QMouseEvent* pEvent) {
    m_view.EditProperties(ClientPoint(pEvent));
}

bool CViewState::OnKeyDown(QKeyEvent* pEvent) {
    return CEditKeys::OnKeyDown(m_view, pEvent);
}

CVonnDoc& CViewState::Doc() const {
    return *m_view.GetDocument();
}

QPoint CViewState::ClientPoint(const QMouseEvent* pEvent) {
    return pEvent->position().toPoint();
}

void CViewState::EndGesture() {
    m_view.m_nMode = CVonnView::ModeIdle;
    m_view.ShowCursor(CVonnView::kArrowCursor);
    // Released only when this view holds the grab.
    if (QWidget::mouseGrabber() == &m_view)
        m_view.releaseMouse();
}
