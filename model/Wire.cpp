/*
 * A wire's shape lives in a std::list<QPoint>, and callers name a vertex by its address.
 * FindVertex and FindSegment hand out such pointers, and InsertVertex, RemoveVertex, SetVertex and
 * the rest match them by address. Each end is a component and terminal, and the component's
 * m_pWire slot points back at the wire. The constructor, AttachEnd and the Move*End methods set
 * both sides, and the destructor detaches them. Serialize saves and loads only the vertices, so a
 * loaded wire has no ends until AttachEnd gives them.
 */
#include "Wire.h"

#include "Archive.h"
#include "Component.h"
#include "Coordinates.h"
#include "ProgramState.h"

#include <QPainter>
#include <QVarLengthArray>

#include <cmath>

CWire::CWire() = default;

// A new wire is one straight segment: A's terminal point, then B's, with both slots pointing at
// it. The slots are written without checking what they held.
CWire::CWire(CComponent* pA, int i, CComponent* pB, int j) {
    m_pCompA = pA;
    m_nTermA = i;
    pA->m_pWire[i] = this;
    m_pPoints.push_back(pA->GetTerminal(i));
    m_pCompB = pB;
    m_nTermB = j;
    pB->m_pWire[j] = this;
    m_pPoints.push_back(pB->GetTerminal(j));
}

// Each end still attached gets DetachWire with its terminal and this wire before the wire goes
// away.
CWire::~CWire() {
    if (m_pCompA)
        m_pCompA->DetachWire(m_nTermA, this);
    if (m_pCompB)
        m_pCompB->DetachWire(m_nTermB, this);
}

// The terminal index is checked against the component's m_nTerminals before any slot is touched.
bool CWire::AttachEnd(bool bFirst, CComponent* pComp, int t) {
    if (!pComp || t < 0 || t >= pComp->m_nTerminals)
        return false;
    CComponent*& pEnd = bFirst ? m_pCompA : m_pCompB;
    int& nEndTerm = bFirst ? m_nTermA : m_nTermB;
    if (pEnd)
        return pEnd == pComp && nEndTerm == t;
    // Another wire there, or this wire's other end: either would leave a pointer that outlives
    // what it points at.
    if (pComp->m_pWire[t])
        return false;
    // Both sides are set together, so the slot and the end never disagree.
    pComp->m_pWire[t] = this;
    pEnd = pComp;
    nEndTerm = t;
    return true;
}

// Matching by address tells apart two vertices at the same point. A pointer from another wire
// gives end().
std::list<QPoint>::iterator CWire::Find(const QPoint* pV) {
    for (auto it = m_pPoints.begin(); it != m_pPoints.end(); ++it)
        if (&*it == pV)
            return it;
    return m_pPoints.end();
}

// Puts the first vertex back on the first end's terminal, for example after the component moved.
// With no vertices it adds one. With no first end it does nothing.
void CWire::ReattachFirstEnd() {
    if (!m_pCompA)
        return;
    if (!m_pPoints.empty())
        m_pPoints.pop_front();
    m_pPoints.push_front(m_pCompA->GetTerminal(m_nTermA));
}

void CWire::ReattachSecondEnd() {
    if (!m_pCompB)
        return;
    if (!m_pPoints.empty())
        m_pPoints.pop_back();
    m_pPoints.push_back(m_pCompB->GetTerminal(m_nTermB));
}

void CWire::SetFirstVertex(QPoint pt) {
    if (!m_pPoints.empty())
        m_pPoints.front() = pt;
}

void CWire::SetLastVertex(QPoint pt) {
    if (!m_pPoints.empty())
        m_pPoints.back() = pt;
}

// The old end is detached before m_nTermA is overwritten, since DetachWire needs the old terminal.
void CWire::MoveFirstEnd(CComponent* pComp, int nTerminal) {
    if (m_pCompA)
        m_pCompA->DetachWire(m_nTermA, this);
    m_pCompA = pComp;
    m_nTermA = nTerminal;
    pComp->m_pWire[nTerminal] = this;
    ReattachFirstEnd();
}

void CWire::MoveSecondEnd(CComponent* pComp, int nTerminal) {
    if (m_pCompB)
        m_pCompB->DetachWire(m_nTermB, this);
    m_pCompB = pComp;
    m_nTermB = nTerminal;
    pComp->m_pWire[nTerminal] = this;
    ReattachSecondEnd();
}

// Squared distance below 32, so within about 5.66: an offset of (4,3) gives 25, near, but (4,4)
// gives 32, not near. qint64 keeps the squares from overflowing.
bool CWire::IsNearVertex(QPoint p, QPoint q) {
    const qint64 dx = p.x() - q.x();
    const qint64 dy = p.y() - q.y();
    return dx * dx + dy * dy < 32;
}

// A point outside the segment's box grown by 5 fails at once, as does a zero-length segment, whose
// s of 0 would divide. Heron's formula gives the triangle's area, and area/s < 2.5 means a
// distance from the line under 5. For a=(0,0), b=(10,0), p=(5,4): s=10, u=v≈6.40, area=20,
// 20/10=2, so it is near.
bool CWire::IsNearSegment(QPoint p, QPoint a, QPoint b) {
    const CRect grown(std::min(a.x(), b.x()) - 5, std::min(a.y(), b.y()) - 5,
                      std::max(a.x(), b.x()) + 5, std::max(a.y(), b.y()) + 5);
    if (!grown.Contains(p) || a == b)
        return false;
    auto dist = [](QPoint u, QPoint v) {
        const double dx = double(u.x()) - v.x();
        const double dy = double(u.y()) - v.y();
        return std::sqrt(dx * dx + dy * dy);
    };
    const double s = dist(a, b);
    const double u = dist(a, p);
    const double v = dist(b, p);
    const double h = (s + u + v) / 2;
    // Rounding can push the product slightly below zero for nearly collinear points; max keeps
    // sqrt defined.
    const double area = std::sqrt(std::max(0.0, h * (h - v) * (h - u) * (h - s)));
    return area / s < 2.5;
}

// The first near vertex in list order wins.
QPoint* CWire::FindVertex(QPoint pt) {
    for (QPoint& v : m_pPoints)
        if (IsNearVertex(v, pt))
            return &v;
    return nullptr;
}

// *ppA and *ppB are written only on a hit, and the first near segment from the first vertex wins.
bool CWire::FindSegment(QPoint pt, QPoint** ppA, QPoint** ppB) {
    if (m_pPoints.size() < 2)
        return false;
    auto it = m_pPoints.begin();
    for (auto next = std::next(it); next != m_pPoints.end(); ++it, ++next) {
        if (IsNearSegment(pt, *it, *next)) {
            *ppA = &*it;
            *ppB = &*next;
            return true;
        }
    }
    return false;
}

// The adjacency check rejects pointers from another wire, or ones no longer next to each other.
QPoint* CWire::InsertVertex(QPoint pt, const QPoint* pA, const QPoint* pB) {
    auto itA = Find(pA);
    if (itA == m_pPoints.end())
        return nullptr;
    auto itB = std::next(itA);
    if (itB == m_pPoints.end() || &*itB != pB)
        return nullptr;
    return &*m_pPoints.insert(itB, pt);
}

// m_pMarked is cleared first so it never points at an erased vertex.
void CWire::RemoveVertex(const QPoint* pV) {
    auto it = Find(pV);
    if (it == m_pPoints.end())
        return;
    if (m_pMarked == pV)
        m_pMarked = nullptr;
    m_pPoints.erase(it);
}

void CWire::SetVertex(const QPoint* pV, QPoint pt) {
    auto it = Find(pV);
    if (it != m_pPoints.end())
        *it = pt;
}

void CWire::OffsetVertex(const QPoint* pV, QPoint d) {
    auto it = Find(pV);
    if (it != m_pPoints.end())
        *it += d;
}

bool CWire::IsFirstVertex(const QPoint* pV) const {
    return !m_pPoints.empty() && &m_pPoints.front() == pV;
}

bool CWire::IsLastVertex(const QPoint* pV) const {
    return !m_pPoints.empty() && &m_pPoints.back() == pV;
}

// Only inner vertices move; the two ends stay on their terminals. With fewer than 3 vertices there
// is nothing to move.
void CWire::OffsetInnerVertices(QPoint d) {
    if (m_pPoints.size() < 3)
        return;
    auto last = std::prev(m_pPoints.end());
    for (auto it = std::next(m_pPoints.begin()); it != last; ++it)
        *it += d;
}

// An empty wire gives a default CRect; otherwise the box spans every vertex, inclusive.
CRect CWire::BoundingRect() const {
    if (m_pPoints.empty())
        return {};
    CRect r(m_pPoints.front().x(), m_pPoints.front().y(), m_pPoints.front().x(),
            m_pPoints.front().y());
    for (const QPoint& p : m_pPoints) {
        r.left = std::min(r.left, p.x());
        r.top = std::min(r.top, p.y());
        r.right = std::max(r.right, p.x());
        r.bottom = std::max(r.bottom, p.y());
    }
    return r;
}

// drawPolyline needs a contiguous array, hence the copy from the list. Handles are 4x4 squares on
// a vertex: all of them when Selected, only the marked one when Marked. save and restore keep the
// pen from leaking to later drawing.
void CWire::Draw(QPainter& painter) const {
    if (m_pPoints.size() < 2)
        return;
    const CDrawTools& tools = ProgramState().DrawTools();
    painter.save();
    painter.setPen(m_nState == Selected ? tools.m_penSelectedWire : tools.m_penWire);
    QVarLengthArray<QPoint, 16> points(m_pPoints.begin(), m_pPoints.end());
    painter.drawPolyline(points.constData(), int(points.size()));
    auto handle = [&](QPoint p) {
        painter.fillRect(QRect(p.x() - 2, p.y() - 2, 4, 4), tools.m_brushHandle);
    };
    if (m_nState == Selected) {
        for (const QPoint& p : m_pPoints)
            handle(p);
    } else if (m_nState == Marked && m_pMarked) {
        for (const QPoint& p : m_pPoints)
            if (&p == m_pMarked)
                handle(p);
    }
    painter.restore();
}

// Format: an int32 count, then x and y as int32 for each vertex.
void CWire::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(int32_t(m_pPoints.size()));
        for (const QPoint& p : m_pPoints) {
            ar.WriteInt32(p.x());
            ar.WriteInt32(p.y());
        }
        return;
    }
    // Loading starts from nothing, and m_pMarked is reset, since its vertex is gone.
    m_pPoints.clear();
    m_pMarked = nullptr;
    const int32_t n = ar.ReadInt32();
    // The 8 matches the two int32 each vertex takes.
    if (!ar.CheckCount(n, 8))
        return;
    for (int32_t i = 0; i < n; ++i) {
        const int x = ClampCoordinate(ar.ReadInt32());
        const int y = ClampCoordinate(ar.ReadInt32());
        m_pPoints.emplace_back(x, y);
    }
}
