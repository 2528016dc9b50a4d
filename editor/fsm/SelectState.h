#pragma once

#include "ViewState.h"

// Idle, select and move: presses pick a wire, a text item, a component or start a rubber
// band; a drag moves the selection's outlines and the release applies the move; the arrow
// keys nudge and the space bar turns.
class CSelectState : public CViewState {
public:
    using CViewState::CViewState;
};
