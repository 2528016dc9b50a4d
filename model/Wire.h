#pragma once

#include "Rect.h"

#include <QPoint>

#include <list>

class CArchive;
class CComponent;
class QPainter;

// A wire between two (component, terminal) ends, drawn as a polyline through its vertices.
// The first vertex lies on the first end's terminal and the last on the second end's.
class CWire {
public:
    enum EState { Plain = 0, Selected = 1, Marked = 2 };

    CWire();
    // Joins terminal i of A (first end) to terminal j of B (second end); neither terminal
    // may have a wire yet.
    CWire(CComponent* pA, int i, CComponent* pB, int j);
    ~CWire();
    CWire(const CWire&) = delete;
    CWire& operator=(const CWire&) = delete;

    bool IsComplete() const { return m_pCompA && m_pCompB; }
    // Makes terminal t of pComp the wire's first end (bFirst) or second end, as a connection
    // record read from outside says. False, changing nothing, when the record does not fit:
    // no such terminal, the terminal holds another wire or this wire's other end, or the end
    // is already another terminal's. A record that repeats an end already made fits.
    bool AttachEnd(bool bFirst, CComponent* pComp, int t);

    void ReattachFirstEnd();
    void ReattachSecondEnd();
    void SetFirstVertex(QPoint pt);
    void SetLastVertex(QPoint pt);
    // Moves the first (second) end to terminal nTerminal of pComp, which must be free: the old
    // terminal is freed and the end vertex lies on the new one.
    void MoveFirstEnd(CComponent* pComp, int nTerminal);
    void MoveSecondEnd(CComponent* pComp, int nTerminal);

    QPoint* FindVertex(QPoint pt);
    bool FindSegment(QPoint pt, QPoint** ppA, QPoint** ppB);
    // The inserted vertex, or null when pB does not directly follow pA.
    QPoint* InsertVertex(QPoint pt, const QPoint* pA, const QPoint* pB);
    void RemoveVertex(const QPoint* pV);
    void SetVertex(const QPoint* pV, QPoint pt);
    void OffsetVertex(const QPoint* pV, QPoint d);
    bool IsFirstVertex(const QPoint* pV) const;
    bool IsLastVertex(const QPoint* pV) const;
    void OffsetInnerVertices(QPoint d);
    CRect BoundingRect() const;

    void Draw(QPainter& painter) const;
    // The vertices only; the ends are saved by the document.
    void Serialize(CArchive& ar);

    // Near tests with the workbench's tolerances.
    static bool IsNearVertex(QPoint p, QPoint q);
    static bool IsNearSegment(QPoint p, QPoint a, QPoint b);

    CComponent* m_pCompA = nullptr;
    CComponent* m_pCompB = nullptr;
    // std::list keeps vertex addresses stable, so m_pMarked and found vertices stay valid
    // while others are inserted or removed.
    std::list<QPoint> m_pPoints;
    int m_nTermA = 0;
    int m_nTermB = 0;
    int m_nState = Plain;
    QPoint* m_pMarked = nullptr;
    int m_nIndex = 0;

private:
    std::list<QPoint>::iterator Find(const QPoint* pV);
};
