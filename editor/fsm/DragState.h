#pragma once

#include "EdgeScroll.h"
#include "ViewState.h"

// A mode whose drags follow the pointer: every mouse move goes to TrackDrag, and while the
// view holds the mouse and the pointer rests beyond the edge of the workbench area the view
// scrolls a line every 100 ms and TrackDrag follows, until the next mouse event.
class CDragState : public CViewState {
public:
    explicit CDragState(CVonnView& view);

    void OnMouseMove(QMouseEvent* pEvent) override;
    void OnRButtonDown(QMouseEvent* pEvent) override;
    // Applies a pointer position (client coordinates) to the drag under way.
    virtual void TrackDrag(QPoint ptClient) = 0;

protected:
    // A drag's workbench point, kept on the workbench (its edges included).
    QPoint ClampToWorkbench(QPoint ptWorkbench) const;
    void StopScrolling() { m_scroll.Stop(); }

private:
    CEdgeScroll m_scroll;
    QPoint m_ptScroll;
};
