// Remove all connections: every wire goes, the components stay.
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

bool CVonnView::IsRemoveConnectionsEnabled() const {
    return m_pDoc && !m_pDoc->m_pWires->IsEmpty() && !IsRunning();
}

void CVonnView::OnRemoveConnections() {
    if (!IsRemoveConnectionsEnabled())
        return;
    SaveUndo();
    m_pDoc->SetModifiedFlag(true);
    while (!m_pDoc->m_pWires->IsEmpty()) {
        CWire* pWire = *m_pDoc->m_pWires->begin();
        RedrawWire(pWire);
        // Deleting the wire frees the terminals at both its ends.
        m_pDoc->m_pWires->RemoveAndDelete(pWire);
    }
}
