#pragma once

#include "ViewState.h"

// Waiting with the placing cursor for the click that puts a new component or text item on
// the workbench. The view holds the mouse meanwhile: only a left press ends the wait, inside
// the view by placing, anywhere else by cancelling.
class CPlaceState : public CViewState {
public:
    using CViewState::CViewState;

    // Arms the kind a Components command names (130..204).
    void Begin(int nCommandId);

    void OnLButtonDown(QMouseEvent* pEvent) override;
    void Cancel() override;

private:
    void PlaceText(QPoint pt);
    void PlaceComponent(QPoint pt);
};
