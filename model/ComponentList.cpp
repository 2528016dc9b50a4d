/*
 * Keeps the document's components as an owning list of pointers, head topmost, and does the
 * list-wide work on them: hit testing from the head, painting from the tail so the head ends on
 * top, meter readings and oscilloscope titles above components, bounds, moves and archive I/O.
 * Every pointer still in the list is deleted by DeleteAll, RemoveAndDelete or the destructor,
 * while Remove hands ownership back to the caller.
 */
#include "ComponentList.h"

#include "Archive.h"
#include "Component.h"
#include "ScopeState.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

QString FormatMeterReading(float fReading, int nRange) {
    // The clamp keeps 3 * (2 - nRange) inside int. Range 0 gives e = 6, so a reading of 0.0012
    // prints as 1200.00; range 2 gives e = 0 and the reading unscaled; range 3 gives e = -3 and
    // factor 0.
    const int e = 3 * (2 - std::clamp(nRange, -1000, 1000));
    // A range beyond the largest gives the factor 0, as the integer division 1/10^-e did.
    const float fFactor = e >= 0 ? float(std::pow(10.0, e)) : 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(fReading * fFactor));
    // snprintf prints a small negative product such as -0.001 as "-0.00", which is shown as 0.00
    // instead.
    if (std::strcmp(buffer, "-0.00") == 0)
        return QStringLiteral("0.00");
    return QString::fromLatin1(buffer);
}

CComponentList::~CComponentList() {
    DeleteAll();
}

void CComponentList::DeleteAll() {
    // Take each component out before deleting it, so nothing sees a half-emptied list.
    while (!m_list.empty()) {
        CComponent* pComp = m_list.front();
        m_list.pop_front();
        delete pComp;
    }
}

void CComponentList::AddHead(CComponent* pComp) {
    m_list.push_front(pComp);
}

void CComponentList::AddTail(CComponent* pComp) {
    m_list.push_back(pComp);
}

void CComponentList::MoveToHead(CComponent* pComp) {
    // A pointer not in the list is ignored; splice relinks the node without copying it.
    auto it = std::find(m_list.begin(), m_list.end(), pComp);
    if (it == m_list.end())
        return;
    m_list.splice(m_list.begin(), m_list, it);
}

CComponent* CComponentList::HitTest(QPoint pt, int* pnTerminal) {
    // Front to back, so the topmost component under pt wins; that component's own HitTest fills
    // *pnTerminal.
    for (CComponent* pComp : m_list)
        if (CComponent* pHit = pComp->HitTest(pt, pnTerminal))
            return pHit;
    if (pnTerminal)
        *pnTerminal = -1;
    return nullptr;
}

CComponent* CComponentList::FindSelected() const {
    for (CComponent* pComp : m_list)
        if (pComp->m_bSelected)
            return pComp;
    return nullptr;
}

void CComponentList::SelectAll(bool bFlag) {
    for (CComponent* pComp : m_list)
        pComp->m_bSelected = bFlag ? 1 : 0;
}

int CComponentList::CountSelected(bool bFlag) const {
    return int(std::count_if(m_list.begin(), m_list.end(), [bFlag](const CComponent* p) {
        return (p->m_bSelected != 0) == bFlag;
    }));
}

bool CComponentList::Remove(CComponent* pComp) {
    auto it = std::find(m_list.begin(), m_list.end(), pComp);
    if (it == m_list.end())
        return false;
    m_list.erase(it);
    return true;
}

void CComponentList::RemoveAndDelete(CComponent* pComp) {
    // Only a component found in the list is deleted, so a pointer the list does not hold is left
    // alone.
    if (Remove(pComp))
        delete pComp;
}

void CComponentList::DrawAll(QPainter& painter) const {
    // Tail to head: the head is painted last and so lies on top, matching the order HitTest
    // searches.
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
        (*it)->Draw(painter);
}

void CComponentList::DrawAll(QPainter& painter, const QRect& rcClip) const {
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
        const CRect& rc = (*it)->m_rect;
        if (rc.left < rcClip.x() + rcClip.width() && rc.right > rcClip.x() &&
            rc.top < rcClip.y() + rcClip.height() && rc.bottom > rcClip.y())
            (*it)->Draw(painter);
    }
}

bool CComponentList::ReadingBox(const CComponent& comp, const QFontMetrics& metrics, QRect* pRect,
                                QString* pText) {
    if (!IsInstrument(comp.m_nType) || comp.IsOscilloscope() || !comp.m_bShowValue)
        return false;
    // The no-value marker shows as 0; the range comes from m_fValue[0], the reading from
    // m_fValue[3].
    const float fReading = IsNoValue(comp.m_fValue[3]) ? 0.0f : comp.m_fValue[3];
    *pText = FormatMeterReading(fReading, TruncState(comp.m_fValue[0]));
    const QSize size = metrics.size(0, *pText);
    *pRect = QRect(comp.m_rect.left, comp.m_rect.top - size.height(), size.width(), size.height());
    // A label that would start above the workbench is pushed down to its top edge, the same place
    // DrawReadings' clip test assumes.
    if (pRect->top() < 0)
        pRect->moveTop(0);
    return true;
}

void CComponentList::DrawReadings(QPainter& painter, bool bRunning) {
    // A clip rectangle wide enough to take in any workbench coordinate, so nothing is skipped.
    DrawReadings(painter, bRunning, QRect(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX));
}

void CComponentList::DrawReadings(QPainter& painter, bool bRunning, const QRect& rcClip) {
    const QFontMetrics metrics = painter.fontMetrics();
    // Every label is one line high, right above its component (or at the top edge): a
    // label whose line misses the clip is not measured at all.
    const int nLine = metrics.height();
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
        CComponent* pComp = *it;
        if (!IsInstrument(pComp->m_nType))
            continue;
        // A reading shown while running is never the no-value marker, drawn or not.
        if (!pComp->IsOscilloscope() && bRunning && pComp->m_bShowValue &&
            IsNoValue(pComp->m_fValue[3]))
            pComp->m_fValue[3] = 0.0f;
        // The same top ReadingBox arrives at, so the test agrees with where the label is drawn.
        const int nTop = std::max(0, pComp->m_rect.top - nLine);
        if (nTop > rcClip.bottom() || nTop + nLine < rcClip.top() ||
            pComp->m_rect.left > rcClip.right())
            continue;
        if (pComp->IsOscilloscope()) {
            if (!pComp->m_pScope)
                continue;
            const QString strTitle = pComp->m_pScope->m_strTitle;
            const QSize size = metrics.size(0, strTitle);
            const QRect rect(pComp->m_rect.left, pComp->m_rect.top - size.height(), size.width(),
                             size.height());
            painter.save();
            painter.setPen(Qt::black);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, strTitle);
            painter.restore();
            continue;
        }
        // Titles are drawn whether or not the circuit runs; readings only while running and when
        // shown.
        if (!bRunning || !pComp->m_bShowValue)
            continue;
        QString strText;
        QRect rect;
        // The checks above match ReadingBox's own, so here it always fills rect and strText.
        ReadingBox(*pComp, metrics, &rect, &strText);
        painter.save();
        painter.setPen(QPen(Qt::blue, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, strText);
        painter.restore();
    }
}

CRect CComponentList::BoundingRect() const {
    if (m_list.empty())
        return {};
    // Starting from the first component's rectangle keeps an empty default rectangle out of the
    // union.
    CRect r = m_list.front()->m_rect;
    for (const CComponent* pComp : m_list)
        r = r.United(pComp->m_rect);
    return r;
}

void CComponentList::MoveAll(int dx, int dy) {
    for (CComponent* pComp : m_list)
        pComp->MoveBy(dx, dy);
}

void CComponentList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(int32_t(m_list.size()));
        for (CComponent* pComp : m_list)
            pComp->Serialize(ar);
        return;
    }
    // Loading replaces the list; when the count is refused, the list stays empty.
    DeleteAll();
    const int32_t n = ar.ReadInt32();
    if (!ar.CheckCount(n, 36))
        return;
    // Each component joins the list before it is read, so one that fails part-way is still owned
    // and freed later; reading stops at the first failure.
    for (int32_t i = 0; i < n && !ar.Failed(); ++i) {
        auto* pComp = new CComponent;
        m_list.push_back(pComp);
        pComp->Serialize(ar);
    }
}
