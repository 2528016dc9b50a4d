#pragma once

#include "ViewState.h"

// The running view: a click on a meter or the oscilloscope shows or hides its reading, a
// click on a switch flips it and runs the circuit again. Nothing else is edited.
class CRunState : public CViewState {
public:
    using CViewState::CViewState;

    void OnLButtonDown(QMouseEvent* pEvent) override;
    void OnLButtonDblClk(QMouseEvent* pEvent) override { (void)pEvent; }
    bool OnKeyDown(QKeyEvent* pEvent) override {
        (void)pEvent;
        return false;
    }
};
