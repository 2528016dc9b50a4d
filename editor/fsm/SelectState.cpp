/*
 * Implements idle construction mode and the gestures a left press starts there. A press goes first
 * to the wire editor, then to a text item, then a component, and otherwise starts a rubber band; a
 * press on a component terminal hands over to the new-wire state. A move leaves the items in place
 * and drags only their outlines, applying the total offset at release, while the band has its own
 * edge-scroll timer beside the base drag timer. m_bTracking marks a band in progress and routes
 * mouse moves, releases and capture loss to the band code.
 */
#include "SelectState.h"

#include "Component.h"
#include "ComponentList.h"
#include "NewWireState.h"
#include "Selection.h"
#include "SoundService.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireEditState.h"
#include "WireList.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

bool Intersects(const CRect& a, const CRect& b) {
    // Strict comparisons: rectangles that only touch along an edge do not intersect.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool IsDragMode(int nMode) {
    // Relies on the move and wire-end modes being numbered consecutively from ModeMove to
    // ModeLastEnd.
    return nMode >= CVonnView::ModeMove && nMode <= CVonnView::ModeLastEnd;
}

} // namespace

CSelectState::CSelectState(CVonnView& view) : CDragState(view), m_bandScroll(view) {}

void CSelectState::OnLButtonDown(QMouseEvent* pEvent) {
    // A second press during a gesture or a band is ignored.
    if (m_view.m_nMode != CVonnView::ModeIdle || m_bTracking)
        return;
    const bool bModifier = pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    PressIdle(ClientPoint(pEvent), bModifier);
}

void CSelectState::PressIdle(QPoint ptClient, bool bModifier) {
    const QPoint pt = m_view.ToWorkbench(ptClient);
    // A wire end, vertex or segment takes the press first.
    if (m_view.WireEditState().PickWire(pt)) {
        SoundService().PlayEffect("drag.wav", true);
        return;
    }
    m_view.ResetWireStates(CWire::Plain);
    // Texts are tested before components, so a text lying over a component takes the press.
    if (CText* pText = Doc().m_pTexts->HitTest(pt.x(), pt.y())) {
        if (!PressText(pText, pt, bModifier))
            return;
    } else if (CComponent* pComp = Doc().m_pComponents->HitTest(pt, &m_view.m_nHitTerm)) {
        if (!PressComponent(pComp, pt, bModifier))
            return;
    } else {
        // The band's end finishes the press.
        BeginRubberBand(ptClient);
        return;
    }
    FinishPress();
}

bool CSelectState::PressText(CText* pText, QPoint pt, bool bModifier) {
    COutlineList& outlines = *m_view.m_pOutlines;
    if (!pText->m_bSelected) {
        // A plain press on an unselected text replaces the selection, while Shift or Ctrl adds to
        // it; either way the text moves to the head of the list.
        if (!bModifier)
            Selection::DeselectAll(m_view);
        pText->m_bSelected = 1;
        outlines.Add(pText->m_rect);
        Doc().m_pTexts->MoveToHead(pText);
    } else if (bModifier) {
        pText->m_bSelected = 0;
        Selection::RebuildOutlines(m_view);
    }
    // False when nothing stays selected; PressIdle then skips FinishPress and no move starts.
    if (outlines.Count() == 0)
        return false;
    BeginMove(pt);
    m_view.grabMouse();
    return true;
}

bool CSelectState::PressComponent(CComponent* pComp, QPoint pt, bool bModifier) {
    COutlineList& outlines = *m_view.m_pOutlines;
    if (!pComp->m_bSelected) {
        if (!bModifier)
            Selection::DeselectAll(m_view);
        pComp->m_bSelected = 1;
        outlines.Add(Selection::OutlineOf(*pComp));
        Doc().m_pComponents->MoveToHead(pComp);
        m_view.RedrawComponent(pComp);
    } else if (bModifier) {
        pComp->m_bSelected = 0;
        Doc().m_pComponents->MoveToHead(pComp);
        Selection::RebuildOutlines(m_view);
    }
    if (outlines.Count() == 0)
        return false;
    // A press on a terminal starts a new wire instead of a move, even on a component that is
    // already selected.
    if (m_view.m_nHitTerm == -1) {
        BeginMove(pt);
    } else {
        m_view.m_ptLast = m_view.m_ptStart = pt;
        m_view.NewWireState().Start(pComp, m_view.m_nHitTerm);
    }
    m_view.grabMouse();
    return true;
}

void CSelectState::BeginMove(QPoint pt) {
    m_view.m_ptLast = m_view.m_ptStart = pt;
    m_view.m_nMode = CVonnView::ModeMove;
    m_view.ShowCursor(CVonnView::kArrowCursor);
}

void CSelectState::FinishPress() {
    Selection::FollowWires(m_view);
    // The drag sound loops until a release or a cancel stops the effects.
    if (IsDragMode(m_view.m_nMode))
        SoundService().PlayEffect("drag.wav", true);
    m_view.update();
}

void CSelectState::OnLButtonUp(QMouseEvent* pEvent) {
    if (m_bTracking)
        EndRubberBand(true);
    else if (m_view.m_nMode == CVonnView::ModeMove)
        ReleaseMove(ClientPoint(pEvent));
}

void CSelectState::OnRButtonDown(QMouseEvent* pEvent) {
    CDragState::OnRButtonDown(pEvent);
    if (m_bTracking)
        EndRubberBand(false);
}

void CSelectState::OnMouseMove(QMouseEvent* pEvent) {
    if (m_bTracking)
        TrackRubberBand(ClientPoint(pEvent));
    else
        CDragState::OnMouseMove(pEvent);
}

void CSelectState::TrackDrag(QPoint ptClient) {
    const QPoint pt = m_view.ToWorkbench(ptClient);
    if (m_view.m_nMode == CVonnView::ModeMove) {
        ApplyMoveStep(pt);
        return;
    }
    if (m_view.m_nMode != CVonnView::ModeIdle)
        return;
    CComponent* pComp = Doc().m_pComponents->HitTest(pt, &m_view.m_nHitTerm);
    if (pComp && m_view.m_nHitTerm != -1) {
        // s_bOnTerminal keeps the click sound to one play each time the pointer enters a terminal;
        // leaving resets it.
        if (!s_bOnTerminal) {
            s_bOnTerminal = 1;
            SoundService().PlayEffect("termdown.wav", false);
        }
        m_view.ShowCursor(CVonnView::kTerminalCursor);
    } else {
        s_bOnTerminal = 0;
        m_view.ShowCursor(CVonnView::kArrowCursor);
    }
}

void CSelectState::ApplyMoveStep(QPoint pt) {
    COutlineList& outlines = *m_view.m_pOutlines;
    // dx and dy are measured from m_ptLast, the point already applied, not from the press point.
    int dx = pt.x() - m_view.m_ptLast.x();
    int dy = pt.y() - m_view.m_ptLast.y();
    if (outlines.Count() > 0) {
        const CRect b = outlines.GetBounds();
        const CVonnDoc& doc = Doc();
        // Clamping puts the outline bounds exactly on the edge: left 5 with dx -8 gives dx -5, and
        // right 790 on an 800-wide bench with dx 20 gives dx 10.
        if (b.left + dx <= 0)
            dx = -b.left;
        else if (b.right + dx >= doc.m_nBenchWidth)
            dx = doc.m_nBenchWidth - b.right;
        if (b.top + dy <= 0)
            dy = -b.top;
        else if (b.bottom + dy >= doc.m_nBenchHeight)
            dy = doc.m_nBenchHeight - b.bottom;
    }
    // m_ptLast advances only by the clamped step, so later steps keep measuring from where the
    // outlines actually are.
    m_view.m_ptLast += QPoint(dx, dy);
    // Nothing to show when the outlines stay where they are.
    if (dx != 0 || dy != 0)
        outlines.Offset(dx, dy);
}

void CSelectState::ReleaseMove(QPoint ptClient) {
    StopScrolling();
    SoundService().StopEffects();
    // Taken also when nothing moves.
    m_view.SaveUndo();
    ApplyMoveStep(m_view.ToWorkbench(ptClient));
    // t is the total clamped travel since the press, and each item moves once by it.
    const QPoint t = m_view.m_ptLast - m_view.m_ptStart;
    CVonnDoc& doc = Doc();
    if (!t.isNull())
        doc.SetModifiedFlag(true);
    // The whole view is redrawn, the moved items and their wires with it.
    for (CText* pText : *doc.m_pTexts)
        if (pText->m_bSelected)
            pText->Offset(t.x(), t.y());
    for (CComponent* pComp : *doc.m_pComponents)
        if (pComp->m_bSelected)
            pComp->MoveBy(t.x(), t.y());
    for (CWire* pWire : *doc.m_pWires)
        if (pWire->m_nState == CWire::Selected)
            pWire->OffsetInnerVertices(t);
    m_view.update();
    EndGesture();
}

void CSelectState::BeginRubberBand(QPoint ptClient) {
    // Someone else holds the mouse: the band cannot be drawn and clears the selection.
    if (QWidget::mouseGrabber()) {
        ClearSelection();
        FinishPress();
        return;
    }
    // The view takes the mouse so that moves and the release keep arriving while the pointer is
    // outside it.
    m_view.grabMouse();
    // The start is kept in workbench coordinates so scrolling does not shift it; the last point
    // stays in client coordinates for the scroll tick.
    m_ptBandStart = m_view.ToWorkbench(ptClient);
    m_ptBandLast = ptClient;
    m_view.m_rcRubberBand =
        CRect(m_ptBandStart.x(), m_ptBandStart.y(), m_ptBandStart.x(), m_ptBandStart.y());
    m_view.m_bRubberBand = 1;
    m_bTracking = true;
    m_bandScroll.Start([this] {
        if (QWidget::mouseGrabber() != &m_view) {
            EndRubberBand(true);
            return;
        }
        // Inside the track area a tick does nothing, so the band scrolls only while the pointer
        // rests past an edge.
        if (CEdgeScroll::TrackArea(m_view).Contains(m_ptBandLast))
            return;
        CEdgeScroll::ScrollToward(m_view, m_ptBandLast);
        TrackRubberBand(m_ptBandLast);
    });
}

void CSelectState::TrackRubberBand(QPoint ptClient) {
    if (QWidget::mouseGrabber() != &m_view) {
        EndRubberBand(true);
        return;
    }
    m_ptBandLast = ptClient;
    const QPoint c = m_view.ToWorkbench(ptClient);
    m_view.m_rcRubberBand =
        CRect(m_ptBandStart.x(), m_ptBandStart.y(), std::max(0, c.x()), std::max(0, c.y()));
    m_view.repaint(m_view.GetVisibleRect());
}

void CSelectState::EndRubberBand(bool bApply) {
    m_bandScroll.Stop();
    m_bTracking = false;
    m_view.m_bRubberBand = 0;
    // The mouse is released only if the view still holds it.
    if (QWidget::mouseGrabber() == &m_view)
        m_view.releaseMouse();
    if (bApply)
        ApplyRubberBand();
    else
        ClearSelection();
    FinishPress();
}

void CSelectState::ApplyRubberBand() {
    CVonnDoc& doc = Doc();
    COutlineList& outlines = *m_view.m_pOutlines;
    // The band may have been dragged up or left, so its corners are put in order first.
    m_view.m_rcRubberBand.Normalize();
    const CRect band = m_view.m_rcRubberBand;
    // Clearing the outlines redraws the whole view, the items whose selection changes too.
    outlines.Clear();
    // The band replaces the selection, whatever the modifier keys.
    for (CText* pText : *doc.m_pTexts) {
        const CRect rc = pText->m_rect.Normalized();
        pText->m_bSelected = Intersects(band, rc) ? 1 : 0;
        if (pText->m_bSelected)
            outlines.Add(rc);
    }
    for (CComponent* pComp : *doc.m_pComponents) {
        pComp->m_bSelected = Intersects(band, pComp->m_rect) ? 1 : 0;
        if (pComp->m_bSelected)
            outlines.Add(Selection::OutlineOf(*pComp));
    }
}

void CSelectState::ClearSelection() {
    // Clearing the outlines redraws the whole view.
    m_view.m_pOutlines->Clear();
    // Texts and components are deselected; wire states are left as they are.
    Doc().m_pTexts->MarkAll(false);
    Doc().m_pComponents->SelectAll(false);
}

void CSelectState::OnCaptureLost() {
    // A lost capture during a band applies the band as it stands; otherwise the gesture is
    // cancelled.
    if (m_bTracking)
        EndRubberBand(true);
    else
        Cancel();
}

void CSelectState::Cancel() {
    if (m_bTracking) {
        m_bandScroll.Stop();
        m_bTracking = false;
        m_view.m_bRubberBand = 0;
        if (QWidget::mouseGrabber() == &m_view)
            m_view.releaseMouse();
        m_view.update();
    }
    // Items move only at release, so a cancelled move needs only its outlines put back.
    if (m_view.m_nMode == CVonnView::ModeMove) {
        // The items never moved: the outlines go back to them.
        StopScrolling();
        SoundService().StopEffects();
        Selection::RebuildOutlines(m_view);
        EndGesture();
    }
}
