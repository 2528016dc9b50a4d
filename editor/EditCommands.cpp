// Delete, Delete all components, Cut, Copy, Paste and Undo, with the rules that enable them.
#include "ClipboardData.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "SoundService.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "Wire.h"
#include "WireList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <vector>

namespace {

QString ClipboardFormat() {
    return QString::fromLatin1(CProgramState::kClipboardFormat);
}

bool HasSelectedItem(const CVonnDoc& doc) {
    return doc.m_pComponents->FindSelected() || doc.m_pTexts->CountMarked(true) > 0;
}

// The wait cursor for as long as the clipboard is being filled or read.
class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace

bool CVonnView::IsEditable() const {
    // A drag holds pointers to the items it moves; a change under it would leave them stale.
    return m_pDoc && !IsRunning() && (m_nMode == ModeIdle || m_nMode == ModePlace);
}

void CVonnView::ForgetCircuitPointers() {
    m_pEditWire = nullptr;
    m_pWireSource = nullptr;
}

bool CVonnView::IsDeleteEnabled() const {
    if (!IsEditable())
        return false;
    if (HasSelectedItem(*m_pDoc))
        return true;
    for (const CWire* pWire : *m_pDoc->m_pWires)
        if (pWire->m_nState == CWire::Selected || pWire->m_nState == CWire::Marked)
            return true;
    return false;
}

bool CVonnView::IsDeleteAllEnabled() const {
    return IsEditable() && (!m_pDoc->m_pComponents->IsEmpty() || !m_pDoc->m_pTexts->IsEmpty());
}

bool CVonnView::IsCopyEnabled() const {
    return IsEditable() && HasSelectedItem(*m_pDoc);
}

bool CVonnView::IsPasteEnabled() const {
    if (!IsEditable())
        return false;
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasFormat(ClipboardFormat());
}

bool CVonnView::IsUndoEnabled() const {
    return IsEditable() && m_undo.IsAvailable();
}

void CVonnView::OnEditDelete() {
    SaveUndo();
    m_pDoc->SetModifiedFlag();
    SoundService().PlayEffect("delete.wav", false);

    std::vector<CWire*> doomedWires;
    for (CWire* pWire : *m_pDoc->m_pWires) {
        if (pWire->m_nState == CWire::Marked) {
            RedrawWire(pWire);
            // An end stays on its terminal: without it the wire would no longer show where it
            // connects, and a wire of two vertices would vanish while still connecting.
            const QPoint* pMarked = pWire->m_pMarked;
            if (pMarked && !pWire->IsFirstVertex(pMarked) && !pWire->IsLastVertex(pMarked))
                pWire->RemoveVertex(pMarked);
            pWire->m_pMarked = nullptr;
            pWire->m_nState = CWire::Selected;
            RedrawWire(pWire);
        } else if (pWire->m_nState == CWire::Selected) {
            RedrawWire(pWire);
            doomedWires.push_back(pWire);
        }
    }
    for (CWire* pWire : doomedWires)
        m_pDoc->m_pWires->RemoveAndDelete(pWire);

    std::vector<CText*> doomedTexts;
    for (CText* pText : *m_pDoc->m_pTexts)
        if (pText->m_bSelected)
            doomedTexts.push_back(pText);
    for (CText* pText : doomedTexts) {
        InvalidateWorkbenchRect(pText->m_rect);
        m_pDoc->m_pTexts->RemoveAndDelete(pText);
    }

    // A deleted component leaves its wires without an end; the next drawing drops them.
    std::vector<CComponent*> doomedComponents;
    for (CComponent* pComp : *m_pDoc->m_pComponents)
        if (pComp->m_bSelected)
            doomedComponents.push_back(pComp);
    for (CComponent* pComp : doomedComponents) {
        RedrawComponent(pComp);
        m_pDoc->m_pComponents->RemoveAndDelete(pComp);
    }
    ForgetCircuitPointers();
    m_pOutlines->Clear();
}

void CVonnView::OnEditDeleteAll() {
    SaveUndo();
    m_pDoc->SetModifiedFlag();
    m_pDoc->DeleteContents();
    ForgetCircuitPointers();
    m_pOutlines->Clear();
    update();
}

void CVonnView::OnEditCopy() {
    const CWaitCursor wait;
    auto* pData = new QMimeData;
    pData->setData(ClipboardFormat(), CClipboardData::WriteSelection(*m_pDoc));
    QGuiApplication::clipboard()->setMimeData(pData);
}

void CVonnView::OnEditCut() {
    SaveUndo();
    OnEditCopy();
    OnEditDelete();
}

void CVonnView::OnEditPaste() {
    SaveUndo();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    if (!pData || !pData->hasFormat(ClipboardFormat()))
        return;
    CClipboardData clip;
    QString strError;
    bool bRead = false;
    {
        const CWaitCursor wait;
        bRead = clip.Read(pData->data(ClipboardFormat()), &strError);
    }
    // Data that does not fit together is refused whole and the circuit stays as it was.
    if (!bRead) {
        ProgramState().ShowMessage(strError);
        return;
    }

    m_pDoc->SetModifiedFlag();
    m_pOutlines->Clear();
    m_pDoc->m_pTexts->MarkAll(false);
    m_pDoc->m_pComponents->SelectAll(false);
    for (CWire* pWire : *m_pDoc->m_pWires)
        pWire->m_nState = CWire::Plain;

    // The group's top-left corner goes 2 pixels inside the top-left of the visible part.
    const CRect box = clip.BoundingRect();
    const QPoint scroll = ScrollPosition();
    const QPoint d(scroll.x() + 2 - box.left, scroll.y() + 2 - box.top);
    for (const CText* pText : clip.m_clipTexts) {
        CRect rc = pText->m_rect;
        rc.Offset(d.x(), d.y());
        m_pOutlines->Add(rc);
    }
    for (const CComponent* pComp : clip.m_clipComponents) {
        CRect rc(pComp->m_rect.left - 1, pComp->m_rect.top - 1, pComp->m_rect.right + 1,
                 pComp->m_rect.bottom + 1);
        rc.Offset(d.x(), d.y());
        m_pOutlines->Add(rc);
    }
    clip.PasteInto(*m_pDoc, d);

    if (QWidget* pMain = window())
        pMain->activateWindow();
    update(GetVisibleRect());
}

void CVonnView::OnEditUndo() {
    SoundService().PlayEffect("undo.wav", false);
    QString strError;
    if (!m_undo.Swap(*m_pDoc, &strError)) {
        if (!strError.isEmpty())
            ProgramState().ShowMessage(strError);
        return;
    }
    ForgetCircuitPointers();
    m_pOutlines->Clear();
    if (QWidget* pMain = window())
        pMain->activateWindow();
    // The snapshot carries its own workbench size.
    const QPoint pos = ScrollPosition();
    UpdateScrollRanges(pos.x(), pos.y());
    update(GetVisibleRect());
    m_pDoc->SetModifiedFlag();
}
