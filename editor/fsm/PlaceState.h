#pragma once

#include "ViewState.h"

// Waiting with the placing cursor for the click that puts a new component or text item on
// the workbench.
class CPlaceState : public CViewState {
public:
    using CViewState::CViewState;
};
