/*
 * Owns a list of CWire pointers and deletes them in DeleteAll, the destructor, RemoveAndDelete,
 * RemoveIncomplete and both DrawAll overloads. Drawing walks from tail to head, so head wires are
 * painted last and lie on top. The hit tests walk from head to tail, so they find the topmost wire
 * first. A wire that lost an end is deleted the next time a DrawAll or RemoveIncomplete reaches
 * it.
 */
#include "WireList.h"

#include "Archive.h"
#include "Wire.h"

#include <algorithm>

CWireList::~CWireList() {
    DeleteAll();
}

// Each wire leaves the list before it is deleted, so the list never holds a freed pointer.
void CWireList::DeleteAll() {
    while (!m_list.empty()) {
        CWire* pWire = m_list.front();
        m_list.pop_front();
        delete pWire;
    }
}

void CWireList::AddTail(CWire* pWire) {
    m_list.push_back(pWire);
}

void CWireList::AddHead(CWire* pWire) {
    m_list.push_front(pWire);
}

// erase returns the next element, so the loop advances only when keeping a wire.
void CWireList::RemoveIncomplete() {
    for (auto it = m_list.begin(); it != m_list.end();) {
        if ((*it)->IsComplete()) {
            ++it;
        } else {
            delete *it;
            it = m_list.erase(it);
        }
    }
}

void CWireList::DrawAll(QPainter& painter) {
    // A backward walk with erase: for [A,B,C], an incomplete C is erased and erase returns end(),
    // so the next --it reaches B. No wire is skipped or visited twice.
    for (auto it = m_list.end(); it != m_list.begin();) {
        --it;
        if ((*it)->IsComplete()) {
            (*it)->Draw(painter);
        } else {
            delete *it;
            it = m_list.erase(it);
        }
    }
}

// A wire is drawn when its box, inclusive on every side, overlaps the clip grown by the margin.
void CWireList::DrawAll(QPainter& painter, const QRect& rcClip) {
    // Wide enough for the thickest wire pen and its caps.
    constexpr int kPenMargin = 3;
    const QRect rcReach = rcClip.adjusted(-kPenMargin, -kPenMargin, kPenMargin, kPenMargin);
    for (auto it = m_list.end(); it != m_list.begin();) {
        --it;
        if (!(*it)->IsComplete()) {
            delete *it;
            it = m_list.erase(it);
            continue;
        }
        const CRect box = (*it)->BoundingRect();
        if (box.left <= rcReach.right() && box.right >= rcReach.left() &&
            box.top <= rcReach.bottom() && box.bottom >= rcReach.top())
            (*it)->Draw(painter);
    }
}

// *ppVertex is written only when a wire is found.
CWire* CWireList::FindVertex(QPoint pt, QPoint** ppVertex) {
    for (CWire* pWire : m_list) {
        if (QPoint* pV = pWire->FindVertex(pt)) {
            *ppVertex = pV;
            return pWire;
        }
    }
    return nullptr;
}

CWire* CWireList::FindSegment(QPoint pt, QPoint** ppA, QPoint** ppB) {
    for (CWire* pWire : m_list)
        if (pWire->FindSegment(pt, ppA, ppB))
            return pWire;
    return nullptr;
}

int CWireList::CountState(int nState) const {
    return int(std::count_if(m_list.begin(), m_list.end(),
                             [nState](const CWire* w) { return w->m_nState == nState; }));
}

CRect CWireList::BoundingRect() const {
    if (m_list.empty())
        return {};
    CRect r = m_list.front()->BoundingRect();
    for (const CWire* pWire : m_list)
        r = r.United(pWire->BoundingRect());
    return r;
}

// Only inner vertices move; the ends follow their components when reattached.
void CWireList::MoveAll(QPoint d) {
    for (CWire* pWire : m_list)
        pWire->OffsetInnerVertices(d);
}

// Only unlinks: the caller then owns the wire.
bool CWireList::Remove(CWire* pWire) {
    auto it = std::find(m_list.begin(), m_list.end(), pWire);
    if (it == m_list.end())
        return false;
    m_list.erase(it);
    return true;
}

void CWireList::RemoveAndDelete(CWire* pWire) {
    if (Remove(pWire))
        delete pWire;
}

// Format: an int32 count, then each wire's own record.
void CWireList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(int32_t(m_list.size()));
        for (CWire* pWire : m_list)
            pWire->Serialize(ar);
        return;
    }
    DeleteAll();
    const int32_t n = ar.ReadInt32();
    // The 4 is the least a wire takes, its own int32 count.
    if (!ar.CheckCount(n, 4))
        return;
    // Each wire is listed before it reads, so it is owned and later deleted even if its read
    // fails. The loop stops once the archive has failed.
    for (int32_t i = 0; i < n && !ar.Failed(); ++i) {
        auto* pWire = new CWire;
        m_list.push_back(pWire);
        pWire->Serialize(ar);
    }
}
