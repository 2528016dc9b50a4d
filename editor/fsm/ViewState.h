#pragma once

#include <QPoint>

class CVonnDoc;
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
    // Opens the property dialog of what lies under the pointer (the view refuses while a
    // gesture is under way).
    virtual void OnLButtonDblClk(QMouseEvent* pEvent);
    virtual void OnRButtonDown(QMouseEvent* pEvent) { (void)pEvent; }
    virtual void OnMouseMove(QMouseEvent* pEvent) { (void)pEvent; }
    // True when the key was used. Construction mode nudges and turns the selection with the
    // keys in every mode (CEditKeys).
    virtual bool OnKeyDown(QKeyEvent* pEvent);
    // The mouse grab went away in the middle of a gesture.
    virtual void OnCaptureLost() { Cancel(); }
    // Abandons the gesture under way, if any, and releases the mouse.
    virtual void Cancel() {}

protected:
    CVonnDoc& Doc() const;
    // The event's point in client coordinates.
    static QPoint ClientPoint(const QMouseEvent* pEvent);
    // Back to idle with the arrow cursor and the mouse released.
    void EndGesture();

    CVonnView& m_view;
};
