#include "RunState.h"

#include "Component.h"
#include "ComponentKinds.h"
#include "ComponentList.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QMouseEvent>

void CRunState::OnLButtonDown(QMouseEvent* pEvent) {
    CVonnDoc& doc = Doc();
    const QPoint pt = m_view.ToWorkbench(ClientPoint(pEvent));
    CComponent* pComp = doc.m_pComponents->HitTest(pt, &m_view.m_nHitTerm);
    if (!pComp)
        return;
    if (IsInstrument(pComp->m_nType)) {
        pComp->m_bShowValue = pComp->m_bShowValue ? 0 : 1;
    } else if (IsSwitch(pComp->m_nType, pComp->m_nSubType)) {
        // The document plays the click, stops the engine, flips the switch and runs anew.
        doc.ToggleSwitchWhileRunning(pComp);
        m_view.RedrawComponent(pComp);
    }
    m_view.update();
}
