/*
 * Builds test circuits inside a CVonnDoc by creating components and wires and adding them to the
 * document's lists. Place and Connect work on any document, while CCircuitBuilder owns its
 * document and lays each added component along one row in call order. The Build functions use one
 * path or the other to make fixed circuits whose layout, list order and values tests can depend
 * on. A wire is always made after both of its components, because CWire is given the two
 * components and their terminal indices.
 */
#include "CircuitBuilder.h"

#include "Component.h"
#include "ComponentList.h"
#include "Text.h"
#include "TextList.h"
#include "Wire.h"
#include "WireList.h"

#include <gtest/gtest.h>

#include <iterator>

namespace kest::test {

CComponent* Place(CVonnDoc& doc, int nType, int nSubType, QPoint pt) {
    const tagSComponentInfo* pInfo = FindInfo(nType, nSubType);
    // The type and subtype are streamed into the failure message, so a kind that is not found
    // shows which pair was asked for.
    EXPECT_NE(pInfo, nullptr) << nType << "," << nSubType;
    auto* pComp = new CComponent(*pInfo, pt);
    if (pComp->IsOscilloscope())
        pComp->CreateScope();
    // AddHead puts the newest component first, so after several calls to Place the list runs from
    // the last one placed back to the first.
    doc.m_pComponents->AddHead(pComp);
    return pComp;
}

CWire* Connect(CVonnDoc& doc, CComponent* pA, int i, CComponent* pB, int j) {
    auto* pWire = new CWire(pA, i, pB, j);
    doc.m_pWires->AddTail(pWire);
    return pWire;
}

CComponent* CCircuitBuilder::Add(int nType, int nSubType, std::initializer_list<float> values) {
    const tagSComponentInfo* pInfo = FindInfo(nType, nSubType);
    EXPECT_NE(pInfo, nullptr) << nType << "," << nSubType;
    // m_nX grows by 50 before it is used, so the first component sits at x = 50 and the second at
    // x = 100, all at y = 100.
    auto* pComp = new CComponent(*pInfo, QPoint(m_nX += 50, 100));
    int i = 0;
    // Values fill m_fValue from index 0 in the order given; entries after them keep whatever the
    // constructor set.
    for (float f : values)
        pComp->m_fValue[i++] = f;
    m_doc.m_pComponents->AddTail(pComp);
    return pComp;
}

CWire* CCircuitBuilder::Wire(CComponent* pA, int i, CComponent* pB, int j) {
    return Connect(m_doc, pA, i, pB, j);
}

void CCircuitBuilder::Join(std::initializer_list<std::pair<CComponent*, int>> terminals) {
    // The junction's terminal t takes the t-th listed terminal, so the first pair lands on
    // junction terminal 0.
    CComponent* pJunction = Add(Kind::Connection, Kind::JunctionSeven);
    int t = 0;
    for (auto [pComp, i] : terminals)
        Wire(pComp, i, pJunction, t++);
}

std::vector<CComponent*> CCircuitBuilder::Loop(std::initializer_list<std::pair<int, int>> kinds) {
    // The 6 goes into the battery's m_fValue[0].
    CComponent* pBattery = Add(Kind::Supply, Kind::Battery, {6});
    std::vector<CComponent*> parts;
    CComponent* pTop = Add(Kind::Connection, Kind::JunctionSeven);
    CComponent* pBottom = Add(Kind::Connection, Kind::JunctionSeven);
    Wire(pBattery, 0, pTop, 0);
    Wire(pBattery, 1, pBottom, 0);
    // Terminal 0 of both junctions already carries the battery, so the parts start at terminal 1:
    // with two kinds, the first uses terminal 1 of each junction and the second uses terminal 2.
    int t = 1;
    for (auto [nType, nSubType] : kinds) {
        CComponent* pPart = Add(nType, nSubType);
        Wire(pTop, t, pPart, 0);
        Wire(pPart, 1, pBottom, t);
        ++t;
        parts.push_back(pPart);
    }
    return parts;
}

void BuildWorkedExample(CVonnDoc& doc) {
    CComponent* pBattery = Place(doc, Kind::Supply, Kind::Battery, {40, 100});
    CComponent* pResistor = Place(doc, Kind::Resistor, Kind::FixedResistor, {120, 100});
    // This single wire is the only one joining the two parts.
    Connect(doc, pBattery, 1, pResistor, 0);
}

void BuildLampLoop(CCircuitBuilder& c) {
    CComponent* pBattery = c.Add(Kind::Supply, Kind::Battery, {3.0f});
    CComponent* pResistor = c.Add(Kind::Resistor, Kind::FixedResistor, {1.0f});
    CComponent* pLamp = c.Add(Kind::Resistor, Kind::SignalLamp, {1.8f, 6.0f, 0.1f});
    // The three wires close one loop: battery terminal 0, resistor, lamp, then back to battery
    // terminal 1.
    c.Wire(pBattery, 0, pResistor, 0);
    c.Wire(pResistor, 1, pLamp, 0);
    c.Wire(pLamp, 1, pBattery, 1);
}

void BuildDemoCircuit(CVonnDoc& doc) {
    CComponent* pBattery = Place(doc, Kind::Supply, Kind::Battery, {40, 100});
    CComponent* pResistor = Place(doc, Kind::Resistor, Kind::FixedResistor, {120, 100});
    CComponent* pLamp = Place(doc, Kind::Resistor, Kind::FilamentLamp, {200, 100});
    CComponent* pMeter = Place(doc, Kind::Instrument, Kind::Ammeter, {280, 100});
    CComponent* pSwitch = Place(doc, Kind::Connection, Kind::SwitchSpst, {160, 220});
    Connect(doc, pBattery, 1, pResistor, 0);
    Connect(doc, pResistor, 1, pLamp, 0);
    Connect(doc, pLamp, 1, pMeter, 0);
    CWire* pBack = Connect(doc, pMeter, 1, pSwitch, 1);
    // A new wire's point list runs from its first terminal point to its last, and the bend goes
    // between them.
    pBack->InsertVertex(QPoint(340, 117), &pBack->m_pPoints.front(), &pBack->m_pPoints.back());
    // After the first insertion, the second point of the list is the bend at (340, 117), so this
    // bend follows it and the wire runs meter, (340, 117), (340, 237), switch.
    pBack->InsertVertex(QPoint(340, 237), &*std::next(pBack->m_pPoints.begin()),
                        &pBack->m_pPoints.back());
    CWire* pReturn = Connect(doc, pSwitch, 0, pBattery, 0);
    // The return wire is bent the same way, going down the left side through (20, 237) and then
    // (20, 117) to the battery.
    pReturn->InsertVertex(QPoint(20, 237), &pReturn->m_pPoints.front(), &pReturn->m_pPoints.back());
    pReturn->InsertVertex(QPoint(20, 117), &*std::next(pReturn->m_pPoints.begin()),
                          &pReturn->m_pPoints.back());
    auto* pText = new CText(190, 50);
    pText->m_strText = QStringLiteral("Lamp circuit");
    pText->MeasureText(nullptr, doc.m_nBenchWidth, doc.m_nBenchHeight);
    doc.m_pTexts->AddHead(pText);
}

void SelectEverything(CVonnDoc& doc) {
    doc.m_pComponents->SelectAll(true);
    doc.m_pTexts->MarkAll(true);
    // Wires are marked one at a time by setting each one's state directly.
    for (CWire* pWire : *doc.m_pWires)
        pWire->m_nState = CWire::Selected;
}

void BuildFramedCircuit(CVonnDoc& doc, const QRect& rcFrame) {
    // Qt's right() and bottom() are the last pixel column and row inside the rectangle, so wires
    // drawn at R and B lie on the frame's edge and not outside it.
    const int L = rcFrame.left(), T = rcFrame.top(), R = rcFrame.right(), B = rcFrame.bottom();
    CComponent* pBattery = Place(doc, Kind::Supply, Kind::Battery, {L + 40, T + 40});
    CComponent* pResistor = Place(doc, Kind::Resistor, Kind::FixedResistor, {L + 140, T + 40});
    auto addBend = [](CWire* pWire, QPoint pt) {
        const auto last = std::prev(pWire->m_pPoints.end());
        // Each bend goes between the second-to-last and last points, so bends pile up in the order
        // given. After four bends the top wire runs from, (R, from.y), (R, T), (L, T), (L, to.y),
        // to.
        pWire->InsertVertex(pt, &*std::prev(last), &*last);
    };
    // Right, top and left edges: from the resistor's right terminal round to the battery's left.
    CWire* pTop = Connect(doc, pResistor, 1, pBattery, 0);
    const QPoint from = pTop->m_pPoints.front(), to = pTop->m_pPoints.back();
    for (QPoint pt : {QPoint(R, from.y()), QPoint(R, T), QPoint(L, T), QPoint(L, to.y())})
        addBend(pTop, pt);
    // The bottom edge: from the battery's right terminal down and along to the resistor's left.
    CWire* pBottom = Connect(doc, pBattery, 1, pResistor, 0);
    const QPoint a = pBottom->m_pPoints.front(), b = pBottom->m_pPoints.back();
    // The bottom wire first steps 10 pixels out from each terminal and only then drops to B, so it
    // leaves and enters both terminals horizontally.
    for (QPoint pt : {QPoint(a.x() + 10, a.y()), QPoint(a.x() + 10, B), QPoint(b.x() - 10, B),
                      QPoint(b.x() - 10, b.y())})
        addBend(pBottom, pt);
}

void BuildGridCircuit(CVonnDoc& doc, int nComponents, int nStep, int nPerRow) {
    doc.m_nBenchWidth = nPerRow * nStep + 40;
    // With 120 components at the default 60-pixel step and 50 per row, the bench is 50 * 60 + 40 =
    // 3040 wide and (2 + 1) * 60 + 40 = 220 high.
    doc.m_nBenchHeight = (nComponents / nPerRow + 1) * nStep + 40;
    CComponent* pPrev = nullptr;
    for (int i = 0; i < nComponents; ++i) {
        const int nRow = i / nPerRow, nCol = i % nPerRow;
        CComponent* pComp =
            Place(doc, Kind::Resistor, Kind::FixedResistor, {20 + nCol * nStep, 20 + nRow * nStep});
        // Because of nCol > 0, the first component of a row is not wired to the last of the row
        // above, so neighbours are joined only within a row.
        if (pPrev && nCol > 0)
            Connect(doc, pPrev, 1, pComp, 0);
        pPrev = pComp;
    }
}

void BuildSeriesMeters(CVonnDoc& doc, int nPairs, int nStep, int nPerRow) {
    // The count is the battery plus one ammeter and one resistor for each pair.
    const int nParts = 2 * nPairs + 1;
    // std::max only grows the bench, so a size set earlier is kept if it is larger.
    doc.m_nBenchWidth = std::max(doc.m_nBenchWidth, nPerRow * nStep + 40);
    doc.m_nBenchHeight = std::max(doc.m_nBenchHeight, (nParts / nPerRow + 1) * nStep + 40);
    auto add = [&](int nType, int nSubType, int i) {
        auto* pComp =
            new CComponent(*FindInfo(nType, nSubType),
                           QPoint(20 + (i % nPerRow) * nStep, 30 + (i / nPerRow) * nStep));
        // AddTail keeps list order equal to layout index: the battery is at 0, the meter of pair k
        // at 1 + 2k, and its resistor at 2 + 2k.
        doc.m_pComponents->AddTail(pComp);
        return pComp;
    };
    CComponent* pBattery = add(Kind::Supply, Kind::Battery, 0);
    pBattery->m_fValue[0] = 3.0f;
    CComponent* pPrev = pBattery;
    for (int i = 0; i < nPairs; ++i) {
        CComponent* pMeter = add(Kind::Instrument, Kind::Ammeter, 1 + 2 * i);
        CComponent* pResistor = add(Kind::Resistor, Kind::FixedResistor, 2 + 2 * i);
        pResistor->m_fValue[0] = 10.0f;
        Connect(doc, pPrev, 1, pMeter, 0);
        Connect(doc, pMeter, 1, pResistor, 0);
        pPrev = pResistor;
    }
    // This wire closes the loop from the last resistor back to battery terminal 0; when nPairs is
    // 0, it joins the battery's own two terminals.
    Connect(doc, pPrev, 1, pBattery, 0);
}

} // namespace kest::test
