#pragma once

#include "DragState.h"

class CWire;

// Changing an existing wire: dragging a new bend inserted into a clicked segment, an
// existing bend point, or one of its ends to another free terminal.
class CWireEditState : public CDragState {
public:
    using CDragState::CDragState;

    // The first test of a press in construction mode (workbench point): a wire end on the
    // terminal under the point, a vertex near it or a segment near it. True when a wire took
    // the press and its drag has begun.
    bool PickWire(QPoint pt);

    void OnLButtonUp(QMouseEvent* pEvent) override;
    void TrackDrag(QPoint ptClient) override;
    // Ends the drag where it stands; a dragged end goes back to its terminal.
    void Cancel() override;

private:
    // The release at pt; bDrop: a dragged end may join a terminal there.
    void Finish(QPoint pt, bool bDrop);
    void DropEnd(QPoint pt, bool bDrop, bool bFirst);
};
