// Select all components: every component and text item, and the wires between them.
#include "Component.h"
#include "ComponentList.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"
#include "fsm/Selection.h"

bool CVonnView::IsSelectAllEnabled() const {
    return m_pDoc && (!m_pDoc->m_pComponents->IsEmpty() || !m_pDoc->m_pTexts->IsEmpty()) &&
           !IsRunning();
}

void CVonnView::OnSelectAll() {
    if (!IsSelectAllEnabled())
        return;
    // Invalidating the whole view first keeps the redraws of a large circuit cheap.
    update();
    for (CComponent* pComp : *m_pDoc->m_pComponents)
        if (!pComp->m_bSelected) {
            RedrawComponent(pComp);
            pComp->m_bSelected = 1;
            m_pOutlines->Add(Selection::OutlineOf(*pComp));
        }
    for (CText* pText : *m_pDoc->m_pTexts)
        if (!pText->m_bSelected) {
            pText->m_bSelected = 1;
            m_pOutlines->Add(pText->m_rect.Normalized());
        }
    for (CWire* pWire : *m_pDoc->m_pWires)
        if (pWire->IsComplete() && pWire->m_pCompA->m_bSelected && pWire->m_pCompB->m_bSelected) {
            pWire->m_nState = CWire::Selected;
            RedrawWire(pWire);
        }
}
