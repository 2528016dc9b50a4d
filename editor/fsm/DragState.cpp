/*
 * Routes each drag mouse move to TrackDrag; when the pointer lies beyond the track area while the
 * view holds the mouse outside placing mode, a timer scrolls toward that point and re-applies it
 * every tick until the next mouse event or a lost grab.
 */
#include "DragState.h"

#include "VonnDoc.h"
#include "VonnView.h"

#include <QMouseEvent>

#include <algorithm>

CDragState::CDragState(CVonnView& view) : CViewState(view), m_scroll(view) {}

void CDragState::OnMouseMove(QMouseEvent* pEvent) {
    // A mouse event ends the waiting of the previous move.
    m_scroll.Stop();
    const QPoint p = ClientPoint(pEvent);
    TrackDrag(p);
    if (CEdgeScroll::TrackArea(m_view).Contains(p) || m_view.m_nMode == CVonnView::ModePlace ||
        QWidget::mouseGrabber() != &m_view)
        return;
    m_ptScroll = p;
    m_scroll.Start([this] {
        if (QWidget::mouseGrabber() != &m_view) {
            m_scroll.Stop();
            return;
        }
        // The same client point now shows another workbench point.
        CEdgeScroll::ScrollToward(m_view, m_ptScroll);
        TrackDrag(m_ptScroll);
    });
}

void CDragState::OnRButtonDown(QMouseEvent* pEvent) {
    (void)pEvent;
    m_scroll.Stop();
}

// A negative bench size counts as 0, so std::clamp never gets an upper bound below its lower one.
QPoint CDragState::ClampToWorkbench(QPoint pt) const {
    const CVonnDoc& doc = Doc();
    return {std::clamp(pt.x(), 0, std::max(0, doc.m_nBenchWidth)),
            std::clamp(pt.y(), 0, std::max(0, doc.m_nBenchHeight))};
}
