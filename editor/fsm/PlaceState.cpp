#include "PlaceState.h"

#include "Component.h"
#include "ComponentKinds.h"
#include "ComponentList.h"
#include "Selection.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"

#include <QMouseEvent>

void CPlaceState::Begin(int nCommandId) {
    int nType = 0, nSubType = 0;
    if (!KindForCommand(nCommandId, &nType, &nSubType))
        return;
    m_view.CancelGesture();
    m_view.m_nPlaceType = nType;
    // Text keeps the subtype of the last kind.
    if (nCommandId != Cmd::TextKind)
        m_view.m_nPlaceSubType = nSubType;
    m_view.m_nMode = CVonnView::ModePlace;
    m_view.grabMouse();
    m_view.ShowPlacingCursor(nCommandId);
}

void CPlaceState::OnLButtonDown(QMouseEvent* pEvent) {
    m_view.ResetWireStates(CWire::Plain);
    const QPoint ptClient = ClientPoint(pEvent);
    if (m_view.rect().contains(ptClient)) {
        const QPoint pt = m_view.ToWorkbench(ptClient);
        if (IsText(m_view.m_nPlaceType))
            PlaceText(pt);
        else
            PlaceComponent(pt);
    }
    EndGesture();
}

void CPlaceState::PlaceText(QPoint pt) {
    CVonnDoc& doc = Doc();
    auto* pText = new CText(pt.x(), pt.y());
    pText->MeasureText(&m_view, doc.m_nBenchWidth, doc.m_nBenchHeight);
    m_view.SaveUndo();
    // Text items are deselected as well, so that no item stays selected without an outline.
    Selection::DeselectAll(m_view);
    doc.m_pTexts->AddTail(pText);
    doc.SetModifiedFlag(true);
    m_view.update();
}

void CPlaceState::PlaceComponent(QPoint pt) {
    const tagSComponentInfo* pInfo = FindInfo(m_view.m_nPlaceType, m_view.m_nPlaceSubType);
    if (!pInfo)
        return;
    // A 35 x 35 picture is centred on the point, and never begins left of or above the
    // workbench.
    const QPoint corner(pt.x() < 17 ? 0 : pt.x() - 17, pt.y() < 17 ? 0 : pt.y() - 17);
    auto* pComp = new CComponent(*pInfo, corner);
    CVonnDoc& doc = Doc();
    m_view.SaveUndo();
    Selection::DeselectAll(m_view);
    doc.m_pComponents->AddHead(pComp);
    if (pComp->IsOscilloscope()) {
        pComp->CreateScope();
        // The new display window must not keep the focus from the circuit.
        m_view.window()->activateWindow();
    }
    doc.SetModifiedFlag(true);
    m_view.update();
}

void CPlaceState::Cancel() {
    if (m_view.m_nMode == CVonnView::ModePlace)
        EndGesture();
}
