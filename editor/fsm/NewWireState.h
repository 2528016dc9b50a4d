#pragma once

#include "ViewState.h"

// Drawing a new wire from a free terminal: a rubber line follows the mouse until the release
// over another component's free terminal.
class CNewWireState : public CViewState {
public:
    using CViewState::CViewState;
};
