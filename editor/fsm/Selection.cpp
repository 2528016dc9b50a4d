/*
 * Keeps a view's selected flags, its outline list and its wire states in step with each other;
 * each function reads the document through the view and changes outlines or wires in place.
 * DeselectAll and RebuildOutlines both clear the outline list first, so no outline survives from
 * an earlier selection.
 */
#include "Selection.h"

#include "Component.h"
#include "ComponentList.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

namespace Selection {

CRect OutlineOf(const CComponent& comp) {
    const CRect& rc = comp.m_rect;
    // A component at (10,10,40,30) gets the outline (9,9,41,31), one pixel outside it on every
    // side.
    return {rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
}

void DeselectAll(CVonnView& view) {
    CVonnDoc& doc = *view.GetDocument();
    doc.m_pTexts->MarkAll(false);
    doc.m_pComponents->SelectAll(false);
    view.m_pOutlines->Clear();
}

void RebuildOutlines(CVonnView& view) {
    CVonnDoc& doc = *view.GetDocument();
    view.m_pOutlines->Clear();
    for (const CText* pText : *doc.m_pTexts)
        if (pText->m_bSelected)
            view.m_pOutlines->Add(pText->m_rect.Normalized());
    for (const CComponent* pComp : *doc.m_pComponents)
        if (pComp->m_bSelected)
            view.m_pOutlines->Add(OutlineOf(*pComp));
}

void FollowWires(CVonnView& view) {
    for (CWire* pWire : *view.GetDocument()->m_pWires) {
        // A wire that is not complete is never selected; a selected wire is redrawn each time, a
        // plain one only when its state changes.
        if (pWire->IsComplete() && pWire->m_pCompA->m_bSelected && pWire->m_pCompB->m_bSelected) {
            pWire->m_nState = CWire::Selected;
            view.RedrawWire(pWire);
        } else if (pWire->m_nState != CWire::Plain) {
            pWire->m_nState = CWire::Plain;
            view.RedrawWire(pWire);
        }
    }
}

} // namespace Selection
