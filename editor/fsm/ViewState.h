#pragma once

class CVonnView;
class QKeyEvent;
class QMouseEvent;

// One way the workbench view answers the mouse and the keys. The view owns one object per
// interaction mode and hands every event to the one its m_nMode names; a mode that ends sets
// m_nMode back to idle.
class CViewState {
public:
    explicit CViewState(CVonnView& view) : m_view(view) {}
    virtual ~CViewState() = default;
    CViewState(const CViewState&) = delete;
    CViewState& operator=(const CViewState&) = delete;

    virtual void OnLButtonDown(QMouseEvent* pEvent) { (void)pEvent; }
    virtual void OnLButtonUp(QMouseEvent* pEvent) { (void)pEvent; }
    virtual void OnLButtonDblClk(QMouseEvent* pEvent) { (void)pEvent; }
    virtual void OnRButtonDown(QMouseEvent* pEvent) { (void)pEvent; }
    virtual void OnMouseMove(QMouseEvent* pEvent) { (void)pEvent; }
    // True when the key was used.
    virtual bool OnKeyDown(QKeyEvent* pEvent) {
        (void)pEvent;
        return false;
    }
    // The mouse grab went away in the middle of a gesture.
    virtual void OnCaptureLost() {}

protected:
    CVonnView& m_view;
};
