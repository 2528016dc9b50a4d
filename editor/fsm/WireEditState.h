#pragma once

#include "ViewState.h"

// Changing an existing wire: dragging a new or an existing bend point, or one of its ends to
// another free terminal.
class CWireEditState : public CViewState {
public:
    using CViewState::CViewState;
};
