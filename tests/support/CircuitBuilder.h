#pragma once

#include "VonnDoc.h"

#include <QPoint>
#include <QRect>

#include <initializer_list>
#include <utility>
#include <vector>

class CComponent;
class CWire;

namespace kest::test {

// A new component of the kind with its top-left corner at pt, placed on top (at the head of
// the list) as the workbench places it; an oscilloscope gets its display.
CComponent* Place(CVonnDoc& doc, int nType, int nSubType, QPoint pt);
// A new wire from terminal i of A to terminal j of B, at the tail of the wire list.
CWire* Connect(CVonnDoc& doc, CComponent* pA, int i, CComponent* pB, int j);

// A circuit built in code, component by component: each new component goes to the tail of
// the list, so list order is the order of Add, 50 pixels right of the one before.
class CCircuitBuilder {
public:
    CComponent* Add(int nType, int nSubType, std::initializer_list<float> values = {});
    CWire* Wire(CComponent* pA, int i, CComponent* pB, int j);
    // Joins all the given terminals through one seven-way junction.
    void Join(std::initializer_list<std::pair<CComponent*, int>> terminals);
    // A 6 V battery with each given two-terminal kind across it, all in parallel between two
    // seven-way junctions; answers the parts in order.
    std::vector<CComponent*> Loop(std::initializer_list<std::pair<int, int>> kinds);

    CVonnDoc m_doc;

private:
    int m_nX = 0;
};

// The battery and resistor circuit whose file is known byte for byte.
void BuildWorkedExample(CVonnDoc& doc);
// Battery 3 V, resistor 1 ohm and a signal lamp of 1.8 W at 6 V in a loop.
void BuildLampLoop(CCircuitBuilder& c);
// A small lamp circuit: battery, resistor, lamp, ammeter and switch joined by five wires
// (two of them with bends) and one text item. Positions are fixed so pictures can be checked.
void BuildDemoCircuit(CVonnDoc& doc);
// Selects every component and text item and every wire (state 1), as a selection of the whole
// circuit leaves them.
void SelectEverything(CVonnDoc& doc);
// A battery and a resistor inside rcFrame (at least 200 x 100), joined by two wires that run
// along its four edges: the circuit's items span exactly rcFrame and every edge of it is drawn
// dark, which makes where and how large a printed picture lies easy to measure.
void BuildFramedCircuit(CVonnDoc& doc, const QRect& rcFrame);
// n components in a grid, nStep pixels apart and nPerRow to a row, with a wire between
// each pair of neighbours in a row.
void BuildGridCircuit(CVonnDoc& doc, int nComponents, int nStep = 60, int nPerRow = 50);
// A 3 V battery driving nPairs ammeters and nPairs 10-ohm resistors, alternating, all in
// one series loop; laid out in rows of nPerRow, nStep pixels apart, in list order.
void BuildSeriesMeters(CVonnDoc& doc, int nPairs, int nStep = 60, int nPerRow = 40);

} // namespace kest::test
