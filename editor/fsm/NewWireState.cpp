/*
 * Draws the rubber line of a new wire: Start records the source terminal on the view, TrackDrag
 * moves the line's free end, and the release either adds a CWire between two free terminals or
 * drops the line; Cancel drops it as well. Both endings clear the rubber state and call
 * EndGesture.
 */
#include "NewWireState.h"

#include "Component.h"
#include "ComponentList.h"
#include "Selection.h"
#include "SoundService.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QMouseEvent>

void CNewWireState::Start(CComponent* pComp, int nTerminal) {
    m_view.ResetWireStates(CWire::Plain);
    Selection::DeselectAll(m_view);
    m_view.m_nMode = CVonnView::ModeWire;
    m_view.ShowCursor(CVonnView::kTerminalCursor);
    m_view.m_pWireSource = pComp;
    m_view.m_nWireSourceTerm = nTerminal;
    m_view.m_ptWireSource = pComp->GetTerminal(nTerminal);
    // Both ends begin on the source terminal, so the first paint shows a line of zero length.
    m_view.m_ptWireEnd = m_view.m_ptWireSource;
    m_view.m_bWireRubber = 1;
}

void CNewWireState::TrackDrag(QPoint ptClient) {
    m_view.m_ptWireEnd = ClampToWorkbench(m_view.ToWorkbench(ptClient));
    m_view.repaint(m_view.GetVisibleRect());
}

void CNewWireState::OnLButtonUp(QMouseEvent* pEvent) {
    StopScrolling();
    SoundService().StopEffects();
    const QPoint pt = ClampToWorkbench(m_view.ToWorkbench(ClientPoint(pEvent)));
    CVonnDoc& doc = Doc();
    CComponent* pSource = m_view.m_pWireSource;
    const int nSourceTerm = m_view.m_nWireSourceTerm;
    CComponent* pComp = doc.m_pComponents->HitTest(pt, &m_view.m_nHitTerm);
    const int t = m_view.m_nHitTerm;
    // Only a free terminal of another component takes the wire.
    if (pComp && t != -1 && pComp != pSource && !pComp->m_pWire[t] && pSource &&
        !pSource->m_pWire[nSourceTerm]) {
        SoundService().PlayEffect("connect.wav", false);
        // The snapshot comes before AddTail, so undo returns to the circuit without this wire.
        m_view.SaveUndo();
        doc.m_pWires->AddTail(new CWire(pSource, nSourceTerm, pComp, t));
        doc.SetModifiedFlag(true);
    }
    m_view.m_bWireRubber = 0;
    m_view.m_pWireSource = nullptr;
    m_view.update();
    EndGesture();
}

void CNewWireState::Cancel() {
    if (m_view.m_nMode != CVonnView::ModeWire)
        return;
    StopScrolling();
    SoundService().StopEffects();
    m_view.m_bWireRubber = 0;
    m_view.m_pWireSource = nullptr;
    m_view.update();
    EndGesture();
}
