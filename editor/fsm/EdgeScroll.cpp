/*
 * Wraps a precise QTimer that calls a replaceable step every kStepMs, plus the static geometry the
 * drag states use to decide whether and which way to scroll.
 */
#include "EdgeScroll.h"

#include "VonnView.h"

CEdgeScroll::CEdgeScroll(CVonnView& view) : m_view(view) {
    m_timer.setInterval(kStepMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    // The step is read at each tick, so Start can swap it without a second connection; with no
    // step set a tick does nothing.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_fnStep)
            m_fnStep();
    });
}

CRect CEdgeScroll::TrackArea(const CVonnView& view) {
    CRect area = CRect::FromQRect(view.GetVisibleRect());
    area.left += 2;
    return area;
}

void CEdgeScroll::ScrollToward(CVonnView& view, QPoint p) {
    const CRect area = TrackArea(view);
    if (p.x() >= area.right)
        view.OnScroll(Qt::Horizontal, CVonnView::LineDown);
    if (p.x() <= area.left)
        view.OnScroll(Qt::Horizontal, CVonnView::LineUp);
    if (p.y() >= area.bottom)
        view.OnScroll(Qt::Vertical, CVonnView::LineDown);
    if (p.y() <= area.top)
        view.OnScroll(Qt::Vertical, CVonnView::LineUp);
}

void CEdgeScroll::Start(std::function<void()> fnStep) {
    m_fnStep = std::move(fnStep);
    m_timer.start();
}

void CEdgeScroll::Stop() {
    m_timer.stop();
}
