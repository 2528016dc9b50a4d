#pragma once

#include "DragState.h"
#include "Rect.h"

class CComponent;
class CText;

// Idle, select and move: presses pick a wire, a text item, a component or start a rubber
// band; a drag moves the selection's outlines and the release applies the move. Keys are
// the base's (nudge and turn).
class CSelectState : public CDragState {
public:
    explicit CSelectState(CVonnView& view);

    void OnLButtonDown(QMouseEvent* pEvent) override;
    void OnLButtonUp(QMouseEvent* pEvent) override;
    void OnRButtonDown(QMouseEvent* pEvent) override;
    void OnMouseMove(QMouseEvent* pEvent) override;
    void OnCaptureLost() override;
    void Cancel() override;
    // Idle: feedback over terminals. Move: the outlines follow the pointer, cut at the
    // workbench edges.
    void TrackDrag(QPoint ptClient) override;

    bool IsTrackingRubberBand() const { return m_bTracking; }

    // Set from the arrival on a terminal until the pointer is on no terminal again, in every
    // view, so that the arrival sound plays once.
    static inline int s_bOnTerminal = 0;

private:
    void PressIdle(QPoint ptClient, bool bModifier);
    // Press on a text item or a component: selection by the modifier rules; false when
    // nothing is left selected and the press ends.
    bool PressText(CText* pText, QPoint pt, bool bModifier);
    bool PressComponent(CComponent* pComp, QPoint pt, bool bModifier);
    void BeginMove(QPoint pt);
    // The press's last steps: wires follow their components, the drag sound starts for a
    // drag, the view is redrawn.
    void FinishPress();

    // The rubber band: begins at a press on empty ground and ends with the left button's
    // release (applied), the right button (cleared) or the loss of the mouse (applied).
    void BeginRubberBand(QPoint ptClient);
    void TrackRubberBand(QPoint ptClient);
    void EndRubberBand(bool bApply);
    void ApplyRubberBand();
    void ClearSelection();

    void ApplyMoveStep(QPoint ptWorkbench);
    void ReleaseMove(QPoint ptClient);

    bool m_bTracking = false;
    QPoint m_ptBandStart; // workbench
    QPoint m_ptBandLast;  // client, the last pointer position
    CEdgeScroll m_bandScroll;
};
