/*
 * Handles construction-mode keys as static helpers on the view: OnKeyDown checks
 * HasSomethingToMove, turns arrows into one-pixel Nudge calls and passes other keys with text to
 * OnChar. Nudge shifts selected texts and components, then wire vertices, then the outline list,
 * so the outline move comes last and repaints after the items have already changed.
 */
#include "EditKeys.h"

#include "Component.h"
#include "ComponentList.h"
#include "Selection.h"
#include "SoundService.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QKeyEvent>

#include <algorithm>

bool CEditKeys::OnKeyDown(CVonnView& view, QKeyEvent* pEvent) {
    if (!HasSomethingToMove(view))
        return false;
    // Any key counts as an edit, before the key is looked at.
    view.GetDocument()->SetModifiedFlag(true);
    int dx = 0, dy = 0;
    switch (pEvent->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        // A key without text returns false; with text, only its first character is tried, and only
        // a space is used.
        return !pEvent->text().isEmpty() && OnChar(view, pEvent->text().front());
    }
    Nudge(view, dx, dy);
    return true;
}

bool CEditKeys::HasSomethingToMove(const CVonnView& view) {
    // Every selected item has an outline, so outlines answer at once for a selection.
    if (view.m_pOutlines->Count() > 0)
        return true;
    const CVonnDoc& doc = *view.GetDocument();
    const CTextList& texts = *doc.m_pTexts;
    const CWireList& wires = *doc.m_pWires;
    // A marked wire vertex counts even when nothing else is selected, which lets the arrows move a
    // bend on its own.
    return doc.m_pComponents->FindSelected() ||
           std::any_of(texts.begin(), texts.end(), [](const CText* p) { return p->m_bSelected; }) ||
           std::any_of(wires.begin(), wires.end(),
                       [](const CWire* p) { return p->m_nState == CWire::Marked; });
}

void CEditKeys::Nudge(CVonnView& view, int dx, int dy) {
    CVonnDoc& doc = *view.GetDocument();
    view.SaveUndo();
    COutlineList& outlines = *view.m_pOutlines;
    const bool bOutlines = outlines.Count() > 0;
    if (bOutlines) {
        const CRect b = outlines.GetBounds();
        // The outline bounds are checked as a whole: a step that would bring the left edge to 0 or
        // the right edge past the bench width cancels that axis, e.g. left 1 with dx -1 gives dx
        // 0.
        if (b.left + dx <= 0 || doc.m_nBenchWidth < b.right + dx)
            dx = 0;
        if (b.top + dy <= 0 || doc.m_nBenchHeight < b.bottom + dy)
            dy = 0;
        for (CText* pText : *doc.m_pTexts)
            if (pText->m_bSelected)
                pText->Offset(dx, dy);
        for (CComponent* pComp : *doc.m_pComponents)
            if (pComp->m_bSelected)
                pComp->MoveBy(dx, dy);
    }
    // With outlines, moving them repaints the whole view once everything has moved;
    // without, each changed wire is redrawn.
    const QPoint step(dx, dy);
    // Wires are visited whether or not there are outlines, with the dx and dy left after the
    // bounds check.
    for (CWire* pWire : *doc.m_pWires) {
        if (pWire->m_nState == CWire::Marked) {
            // Only a bend moves: an end stays on its terminal.
            if (!pWire->m_pMarked || pWire->IsFirstVertex(pWire->m_pMarked) ||
                pWire->IsLastVertex(pWire->m_pMarked))
                continue;
            if (!bOutlines)
                view.RedrawWire(pWire);
            pWire->OffsetVertex(pWire->m_pMarked, step);
            if (!bOutlines)
                view.RedrawWire(pWire);
        } else if (pWire->m_nState == CWire::Selected) {
            if (!bOutlines)
                view.RedrawWire(pWire);
            // A selected wire keeps its two end vertices, which sit on terminals, and shifts only
            // the inner ones.
            pWire->OffsetInnerVertices(step);
            if (!bOutlines)
                view.RedrawWire(pWire);
        }
    }
    if (bOutlines)
        outlines.Offset(dx, dy);
}

bool CEditKeys::OnChar(CVonnView& view, QChar ch) {
    if (ch != QLatin1Char(' '))
        return false;
    CVonnDoc& doc = *view.GetDocument();
    // Exactly one outline must exist; with none or several the space is still reported as used.
    if (view.m_pOutlines->Count() != 1)
        return true;
    CComponent* pComp = doc.m_pComponents->FindSelected();
    if (!pComp)
        return true;
    view.RedrawComponent(pComp);
    SoundService().PlayEffect("views.wav", false);
    pComp->Rotate(true);
    doc.SetModifiedFlag(true);
    view.RedrawComponent(pComp);
    view.m_pOutlines->Clear();
    // The old outline is replaced by one built from the turned component.
    view.m_pOutlines->Add(Selection::OutlineOf(*pComp));
    return true;
}
