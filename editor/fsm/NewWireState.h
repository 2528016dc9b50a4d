#pragma once

#include "DragState.h"

class CComponent;

// Drawing a new wire from a free terminal: a red rubber line follows the mouse until the
// release, which joins the source to the free terminal of another component under it.
class CNewWireState : public CDragState {
public:
    using CDragState::CDragState;

    // The press found terminal nTerminal of pComp free: the selection is cleared and the
    // line begins at the terminal. The caller captures the mouse.
    void Start(CComponent* pComp, int nTerminal);

    void OnLButtonUp(QMouseEvent* pEvent) override;
    void TrackDrag(QPoint ptClient) override;
    void Cancel() override;
};
