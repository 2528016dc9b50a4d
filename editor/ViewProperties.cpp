// Editing the properties of what lies under a double click.
#include "Component.h"
#include "ComponentList.h"
#include "PropertyDialogs.h"
#include "Text.h"
#include "TextDlg.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "VonnView.h"

void CVonnView::EditProperties(QPoint ptWindow) {
    // Nothing is edited in the running view or in the middle of a gesture; circuits in other
    // windows can be edited while one runs.
    if (IsRunning() || m_nMode != ModeIdle || !m_pDoc)
        return;
    const QPoint pt = ptWindow + ScrollPosition();
    if (CText* pText = m_pDoc->m_pTexts->HitTest(pt.x(), pt.y())) {
        EditText(pText);
        return;
    }
    int nTerminal = -1;
    CComponent* pComp = m_pDoc->m_pComponents->HitTest(pt, &nTerminal);
    if (!pComp)
        return;
    const EEditResult result = EditComponentProperties(*pComp, *m_pDoc, this);
    if (result == EEditResult::NoDialog)
        return;
    if (result == EEditResult::PictureChanged)
        RedrawComponent(pComp);
    update();
}

void CVonnView::EditText(CText* pText) {
    if (!EditTextProperties(*pText, m_nScreenDpiY, this))
        return;
    // The box is fitted to the new text around its centre, and the item is the only selection.
    pText->MeasureText(this, m_pDoc->m_nBenchWidth, m_pDoc->m_nBenchHeight);
    m_pOutlines->Clear();
    m_pDoc->m_pComponents->SelectAll(false);
    m_pDoc->m_pTexts->MarkAll(false);
    pText->m_bSelected = 1;
    m_pOutlines->Add(pText->m_rect);
    update();
    m_pDoc->SetModifiedFlag(true);
}
