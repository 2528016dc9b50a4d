// Every example circuit the build writes is drawn as a teacher would draw it on the board:
// wires leave their terminals straight out and bend at right angles, no wire crosses the
// picture of a component, no two wires run on top of each other, and a title says what the
// circuit shows and what to watch for, clear of the drawing.
#include "Component.h"
#include "ComponentList.h"
#include "TestSupport.h"
#include "Text.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "Wire.h"
#include "WireList.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SSegment {
    QPoint a;
    QPoint b;
    const CWire* pWire;
};

std::string Name(const CComponent* pComp) {
    const char* pszName = PaletteName(CommandForKind(pComp->m_nType, pComp->m_nSubType));
    return std::string(*pszName ? pszName : "component") + " at (" +
           std::to_string(pComp->m_ptPos.x()) + "," + std::to_string(pComp->m_ptPos.y()) + ")";
}

std::string Describe(const SSegment& s) {
    return "segment (" + std::to_string(s.a.x()) + "," + std::to_string(s.a.y()) + ")-(" +
           std::to_string(s.b.x()) + "," + std::to_string(s.b.y()) + ") of the wire from " +
           Name(s.pWire->m_pCompA) + " to " + Name(s.pWire->m_pCompB);
}

// The pixels a component's picture covers, edges included.
QRect PictureRect(const CComponent* pComp) {
    return pComp->m_rect.Normalized().ToQRect();
}

// The closed box an axis-aligned segment covers.
QRect SegmentBox(const SSegment& s) {
    return QRect(QPoint(std::min(s.a.x(), s.b.x()), std::min(s.a.y(), s.b.y())),
                 QPoint(std::max(s.a.x(), s.b.x()), std::max(s.a.y(), s.b.y())));
}

// The way out of a picture from one of its terminals, which lie on its edges.
QPoint Outward(const CComponent* pComp, int nTerminal) {
    const QPoint t = pComp->GetTerminal(nTerminal);
    const QRect r = PictureRect(pComp);
    if (t.x() == r.left())
        return {-1, 0};
    if (t.x() == r.right())
        return {1, 0};
    if (t.y() == r.top())
        return {0, -1};
    if (t.y() == r.bottom())
        return {0, 1};
    return {0, 0};
}

QPoint Direction(QPoint from, QPoint to) {
    const QPoint d = to - from;
    return {(d.x() > 0) - (d.x() < 0), (d.y() > 0) - (d.y() < 0)};
}

// A wire may touch a picture only at its own terminal there.
bool TouchesOnlyItsTerminal(const SSegment& s, const CComponent* pComp, const QRect& rcCommon) {
    if (rcCommon.width() != 1 || rcCommon.height() != 1)
        return false;
    const QPoint pt = rcCommon.topLeft();
    const CWire* w = s.pWire;
    return (w->m_pCompA == pComp && pComp->GetTerminal(w->m_nTermA) == pt) ||
           (w->m_pCompB == pComp && pComp->GetTerminal(w->m_nTermB) == pt);
}

void CheckExample(const QString& strPath) {
    SCOPED_TRACE(QFileInfo(strPath).fileName().toStdString());
    CVonnDoc doc;
    QString strError;
    ASSERT_TRUE(doc.OnOpenDocument(strPath, &strError)) << strError.toStdString();

    std::vector<SSegment> segments;
    for (const CWire* pWire : *doc.m_pWires) {
        ASSERT_TRUE(pWire->IsComplete());
        const std::vector<QPoint> pts(pWire->m_pPoints.begin(), pWire->m_pPoints.end());
        ASSERT_GE(pts.size(), 2u);
        EXPECT_EQ(pts.front(), pWire->m_pCompA->GetTerminal(pWire->m_nTermA));
        EXPECT_EQ(pts.back(), pWire->m_pCompB->GetTerminal(pWire->m_nTermB));
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const SSegment s{pts[i], pts[i + 1], pWire};
            EXPECT_TRUE(s.a != s.b && (s.a.x() == s.b.x() || s.a.y() == s.b.y()))
                << Describe(s) << " is not a horizontal or vertical line";
            if (i > 0) {
                const QPoint d1 = Direction(pts[i - 1], pts[i]), d2 = Direction(s.a, s.b);
                EXPECT_EQ(QPoint::dotProduct(d1, d2), 0)
                    << Describe(s) << " bends at no right angle";
            }
            segments.push_back(s);
        }
        EXPECT_EQ(Direction(pts[0], pts[1]), Outward(pWire->m_pCompA, pWire->m_nTermA))
            << "the wire from " << Name(pWire->m_pCompA) << " does not leave it straight out";
        EXPECT_EQ(Direction(pts.back(), pts[pts.size() - 2]),
                  Outward(pWire->m_pCompB, pWire->m_nTermB))
            << "the wire to " << Name(pWire->m_pCompB) << " does not enter it straight";
    }

    for (const SSegment& s : segments)
        for (const CComponent* pComp : *doc.m_pComponents) {
            const QRect rcCommon = SegmentBox(s) & PictureRect(pComp);
            EXPECT_TRUE(rcCommon.isEmpty() || TouchesOnlyItsTerminal(s, pComp, rcCommon))
                << Describe(s) << " crosses " << Name(pComp);
        }

    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const SSegment &s = segments[i], &t = segments[j];
            if (s.pWire == t.pWire)
                continue;
            const QRect rcCommon = SegmentBox(s) & SegmentBox(t);
            // Crossing or meeting at a point is fine; running along each other is not.
            EXPECT_TRUE(rcCommon.isEmpty() || (rcCommon.width() == 1 && rcCommon.height() == 1))
                << Describe(s) << " runs on top of " << Describe(t);
        }

    ASSERT_FALSE(doc.m_pTexts->IsEmpty()) << "no title";
    for (const CText* pText : *doc.m_pTexts) {
        // The title names the circuit and, on a line of its own, what to watch for.
        EXPECT_TRUE(pText->m_strText.contains(QLatin1String("\r\nWatch ")))
            << pText->m_strText.toStdString();
        const QRect rcText = pText->m_rect.Normalized().ToQRect();
        for (const CComponent* pComp : *doc.m_pComponents)
            EXPECT_FALSE(rcText.intersects(PictureRect(pComp)))
                << "the title covers " << Name(pComp);
        for (const SSegment& s : segments)
            EXPECT_FALSE(rcText.intersects(SegmentBox(s))) << "the title covers " << Describe(s);
    }
}

TEST(Examples, EveryExampleIsDrawnCleanly) {
    const QDir folder(kest::test::BinPath(QStringLiteral("examples")));
    const QStringList names = folder.entryList({QStringLiteral("*.kst")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 16) << folder.path().toStdString();
    for (const QString& strName : names)
        CheckExample(folder.filePath(strName));
}

} // namespace
