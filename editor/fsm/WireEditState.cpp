/*
 * Drags part of a wire in construction mode. PickWire chooses the mode from what lies under the
 * press, stores the wire, the vertex and the points in the view's fields and grabs the mouse.
 * TrackDrag then moves that vertex with the pointer. OnLButtonUp and Cancel both end in Finish,
 * which keeps or undoes the change by mode and returns the view to idle. All edit state lives on
 * the view (m_pEditWire, m_pNewVertex, m_ptStart, m_ptLast), so PickWire must have succeeded
 * before the other methods do anything.
 */
#include "WireEditState.h"

#include "Component.h"
#include "ComponentList.h"
#include "Selection.h"
#include "SoundService.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QMouseEvent>

bool CWireEditState::PickWire(QPoint pt) {
    CVonnDoc& doc = Doc();
    CWire* pWire = nullptr;
    QPoint* pVertex = nullptr;
    int t = -1;
    CComponent* pComp = doc.m_pComponents->HitTest(pt, &t);
    m_view.m_nHitTerm = t;
    // t stays -1 unless HitTest reports a terminal of pComp.
    if (pComp && t != -1) {
        // A terminal: its wire's end, if it has one; a free terminal skips the vertex test.
        pWire = pComp->m_pWire[t];
        if (pWire && !pWire->m_pPoints.empty())
            pVertex = pWire->m_pCompA == pComp && pWire->m_nTermA == t ? &pWire->m_pPoints.front()
                                                                       : &pWire->m_pPoints.back();
    } else {
        pWire = doc.m_pWires->FindVertex(pt, &pVertex);
    }
    if (pWire && pVertex) {
        m_view.ResetWireStates(CWire::Plain);
        if (pWire->IsFirstVertex(pVertex)) {
            m_view.m_nMode = CVonnView::ModeFirstEnd;
        } else if (pWire->IsLastVertex(pVertex)) {
            m_view.m_nMode = CVonnView::ModeLastEnd;
        } else {
            // Only an inner bend saves undo at the press. An end drag saves it in DropEnd, and
            // only when the end joins a new terminal, so an end dropped back leaves no undo step.
            m_view.SaveUndo();
            m_view.m_nMode = CVonnView::ModeBend;
        }
        pWire->m_nState = CWire::Marked;
        m_view.RedrawWire(pWire);
        m_view.m_ptLast = pt;
        pWire->m_pMarked = pVertex;
        m_view.m_pEditWire = pWire;
    } else {
        QPoint* pFrom = nullptr;
        QPoint* pTo = nullptr;
        pWire = doc.m_pWires->FindSegment(pt, &pFrom, &pTo);
        if (!pWire)
            return false;
        m_view.SaveUndo();
        m_view.ResetWireStates(CWire::Plain);
        m_view.m_pEditWire = pWire;
        pWire->m_nState = CWire::Selected;
        m_view.RedrawWire(pWire);
        // m_ptStart lets Finish tell a plain click, with the release at the press point, from a
        // drag.
        m_view.m_ptLast = m_view.m_ptStart = pt;
        m_view.m_pSegFrom = pFrom;
        m_view.m_pSegTo = pTo;
        // The new bend is inserted at the press point between pFrom and pTo at once. Finish takes
        // it out again if the release lands on the press point.
        m_view.m_pNewVertex = pWire->InsertVertex(pt, pFrom, pTo);
        m_view.m_nMode = CVonnView::ModeNewBend;
    }
    m_view.ShowCursor(CVonnView::kWireEditCursor);
    m_view.grabMouse();
    // Components and text items lose their selection whenever a wire takes the press.
    Selection::DeselectAll(m_view);
    return true;
}

void CWireEditState::TrackDrag(QPoint ptClient) {
    CWire* pWire = m_view.m_pEditWire;
    if (!pWire)
        return;
    // Clamping keeps every dragged vertex on the workbench.
    const QPoint pt = ClampToWorkbench(m_view.ToWorkbench(ptClient));
    // Each case redraws the wire before the vertex changes and again after the switch, so both the
    // old path and the new one are refreshed.
    switch (m_view.m_nMode) {
    case CVonnView::ModeNewBend:
        // Only the new-bend mode keeps m_ptLast current. Cancel uses it as the place where the new
        // bend stays.
        m_view.m_ptLast = pt;
        m_view.RedrawWire(pWire);
        pWire->SetVertex(m_view.m_pNewVertex, pt);
        break;
    case CVonnView::ModeBend:
        m_view.RedrawWire(pWire);
        pWire->SetVertex(pWire->m_pMarked, pt);
        break;
    case CVonnView::ModeFirstEnd:
        m_view.RedrawWire(pWire);
        pWire->SetFirstVertex(pt);
        break;
    case CVonnView::ModeLastEnd:
        m_view.RedrawWire(pWire);
        pWire->SetLastVertex(pt);
        break;
    default:
        return;
    }
    m_view.RedrawWire(pWire);
    m_view.repaint(m_view.GetVisibleRect());
}

void CWireEditState::OnLButtonUp(QMouseEvent* pEvent) {
    Finish(ClampToWorkbench(m_view.ToWorkbench(ClientPoint(pEvent))), true);
}

void CWireEditState::Cancel() {
    const CWire* pWire = m_view.m_pEditWire;
    switch (m_view.m_nMode) {
    case CVonnView::ModeNewBend:
        Finish(m_view.m_ptLast, false);
        break;
    case CVonnView::ModeBend:
        // A cancelled bend drag keeps the marked vertex where it stands; m_ptLast is only the
        // fallback when no vertex is marked.
        Finish(pWire && pWire->m_pMarked ? *pWire->m_pMarked : m_view.m_ptLast, false);
        break;
    case CVonnView::ModeFirstEnd:
    case CVonnView::ModeLastEnd:
        // bDrop false makes DropEnd put the end back on its terminal instead of trying a new one.
        Finish(m_view.m_ptLast, false);
        break;
    default:
        break;
    }
}

void CWireEditState::Finish(QPoint pt, bool bDrop) {
    // Scrolling and sound effects stop whatever the mode, even with no wire under edit.
    StopScrolling();
    SoundService().StopEffects();
    CWire* pWire = m_view.m_pEditWire;
    CVonnDoc& doc = Doc();
    if (pWire) {
        switch (m_view.m_nMode) {
        case CVonnView::ModeNewBend:
            m_view.RedrawWire(pWire);
            // Press at (50,20) and release at (50,20): the wire is only selected. Release at
            // (60,25): the bend stays there, marked, and the document is modified.
            if (pt == m_view.m_ptStart) {
                // Only clicked: the wire stays selected, without the new bend.
                pWire->RemoveVertex(m_view.m_pNewVertex);
                pWire->m_nState = CWire::Selected;
            } else {
                pWire->m_nState = CWire::Marked;
                pWire->m_pMarked = m_view.m_pNewVertex;
                pWire->SetVertex(m_view.m_pNewVertex, pt);
                doc.SetModifiedFlag(true);
            }
            m_view.RedrawWire(pWire);
            break;
        case CVonnView::ModeBend:
            m_view.RedrawWire(pWire);
            pWire->SetVertex(pWire->m_pMarked, pt);
            doc.SetModifiedFlag(true);
            m_view.update(m_view.GetVisibleRect());
            break;
        case CVonnView::ModeFirstEnd:
            DropEnd(pt, bDrop, true);
            break;
        case CVonnView::ModeLastEnd:
            DropEnd(pt, bDrop, false);
            break;
        default:
            break;
        }
    }
    // The view's edit pointers are cleared before going idle, so no later event finds a wire under
    // edit.
    m_view.m_pEditWire = nullptr;
    m_view.m_pNewVertex = nullptr;
    m_view.update();
    EndGesture();
}

void CWireEditState::DropEnd(QPoint pt, bool bDrop, bool bFirst) {
    CWire* pWire = m_view.m_pEditWire;
    CComponent* pComp = nullptr;
    int t = -1;
    if (bDrop)
        pComp = Doc().m_pComponents->HitTest(pt, &t);
    m_view.m_nHitTerm = t;
    // pOwnEnd is the component the dragged end belongs to, pOtherEnd the component at the wire's
    // other end.
    CComponent* pOwnEnd = bFirst ? pWire->m_pCompA : pWire->m_pCompB;
    CComponent* pOtherEnd = bFirst ? pWire->m_pCompB : pWire->m_pCompA;
    // putBack reattaches the dragged end to its own terminal; an end without a component is left
    // as dragged.
    auto putBack = [&] {
        if (!pOwnEnd)
            return;
        if (bFirst)
            pWire->ReattachFirstEnd();
        else
            pWire->ReattachSecondEnd();
        // The dragged vertex was replaced by the one on the terminal: nothing stays marked.
        pWire->m_pMarked = nullptr;
    };
    // A free terminal, and never one of the component at the wire's other end.
    if (pComp && t != -1 && pComp != pOtherEnd && !pComp->m_pWire[t]) {
        SoundService().PlayEffect("connect.wav", false);
        // The snapshot shows the wire as it was before the drag.
        putBack();
        m_view.SaveUndo();
        m_view.RedrawWire(pWire);
        if (bFirst)
            pWire->MoveFirstEnd(pComp, t);
        else
            pWire->MoveSecondEnd(pComp, t);
        // Once joined, the wire shows plain and no vertex stays marked.
        pWire->m_nState = CWire::Plain;
        pWire->m_pMarked = nullptr;
        m_view.RedrawWire(pWire);
        Doc().SetModifiedFlag(true);
    } else {
        // Every other release (no terminal, a terminal of the other end's component, a terminal
        // that already has a wire, or a cancel) puts the end back.
        putBack();
        m_view.RedrawWire(pWire);
    }
}
