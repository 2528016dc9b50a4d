/*
 * Holds the outline rectangles shown on the workbench, in workbench coordinates, and keeps the
 * view repainted to match. Add repaints only the new rectangle, shifted into view coordinates by
 * m_ptScroll; Clear and Offset repaint more. When m_pView is null the list only stores the
 * rectangles.
 */
#include "OutlineList.h"

#include "ProgramState.h"
#include "VonnView.h"

#include <QPainter>

void COutlineList::Add(const CRect& rect) {
    m_rects.push_back(rect);
    if (m_pView) {
        // Normalising gives a positive repaint area even for a rectangle whose right edge is left
        // of its left edge.
        CRect rc = rect.Normalized();
        rc.Offset(-m_ptScroll.x(), -m_ptScroll.y());
        m_pView->update(rc.ToQRect());
    }
}

void COutlineList::Clear() {
    m_rects.clear();
    if (m_pView)
        m_pView->update();
}

CRect COutlineList::GetBounds() const {
    if (m_rects.empty())
        return {};
    // Starting from the first rectangle rather than an empty one keeps the origin out of the
    // union.
    CRect bounds = m_rects.front();
    for (const CRect& rc : m_rects)
        bounds = bounds.United(rc);
    return bounds;
}

void COutlineList::Offset(int dx, int dy) {
    const CRect bounds = GetBounds();
    // The whole group stops at the top and left edges: with bounds.left 5 and dx -8, dx becomes -5
    // and the group lands at x 0 without changing its shape.
    if (bounds.left + dx < 0)
        dx = -bounds.left;
    if (bounds.top + dy < 0)
        dy = -bounds.top;
    for (CRect& rc : m_rects)
        rc.Offset(dx, dy);
    // The scroll bars and the tool bar do not change.
    if (m_pView)
        m_pView->repaint(m_pView->GetVisibleRect());
}

void COutlineList::Draw(QPainter& painter) const {
    painter.save();
    painter.setPen(ProgramState().DrawTools().m_penOutline);
    painter.setBrush(Qt::NoBrush);
    const bool bClip = painter.hasClipping();
    const QRect clip = bClip ? painter.clipBoundingRect().toAlignedRect() : QRect();
    for (const CRect& rc : m_rects) {
        if (bClip && !rc.ToQRect().intersects(clip))
            continue;
        // Right and bottom are exclusive, so rectangle (10, 10, 20, 15) is outlined from x 10 to
        // 19 and from y 10 to 14.
        const QPoint pts[5] = {{rc.left, rc.top},
                               {rc.left, rc.bottom - 1},
                               {rc.right - 1, rc.bottom - 1},
                               {rc.right - 1, rc.top},
                               {rc.left, rc.top}};
        painter.drawPolyline(pts, 5);
    }
    painter.restore();
}
