// Drawing wires, bending them, moving their ends and removing them all.
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "ViewFixture.h"
#include "Wire.h"
#include "WireList.h"

using kest::test::Connect;
using kest::test::CViewFixture;
using kest::test::Place;

namespace {

std::vector<QPoint> Points(const CWire* pWire) {
    return {pWire->m_pPoints.begin(), pWire->m_pPoints.end()};
}

// Fixed resistors at (100,100) and (200,100): R1's terminals are at (100,117) and
// (134,117), R2's at (200,117) and (234,117); each has an 8 x 8 zone inside the picture.
class WiringTest : public CViewFixture {
protected:
    void SetUp() override {
        CViewFixture::SetUp();
        m_pR1 = Place(*m_pDoc, 3, 1, {100, 100});
        m_pR2 = Place(*m_pDoc, 3, 1, {200, 100});
    }
    CComponent* m_pR1 = nullptr;
    CComponent* m_pR2 = nullptr;
};

TEST_F(WiringTest, ArrivingOnATerminalSoundsOnceAndShowsTheTerminalCursor) {
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {135, 100}); // R3's left zone touches R1's right one
    struct SStep {
        QPoint pt;
        bool bSound;
        int nCursor;
    };
    const SStep steps[] = {
        {{60, 60}, false, CVonnView::kArrowCursor},
        {{102, 117}, true, CVonnView::kTerminalCursor},  // R1's left terminal
        {{105, 119}, false, CVonnView::kTerminalCursor}, // the same zone
        {{120, 117}, false, CVonnView::kArrowCursor},    // R1's body
        {{103, 116}, true, CVonnView::kTerminalCursor},  // back again
        {{133, 117}, false, CVonnView::kTerminalCursor}, // R1's right terminal ...
        {{136, 117}, false, CVonnView::kTerminalCursor}, // ... straight onto R3's left one
        {{160, 60}, false, CVonnView::kArrowCursor},
        {{168, 117}, true, CVonnView::kTerminalCursor}, // R3's right terminal
    };
    (void)pR3;
    for (const SStep& s : steps) {
        m_sounds.m_events.clear();
        Move(s.pt);
        EXPECT_EQ(m_sounds.m_events.size(), s.bSound ? 1u : 0u) << s.pt.x() << "," << s.pt.y();
        if (s.bSound) {
            EXPECT_EQ(m_sounds.m_events.front(), "termdown.wav");
        }
        EXPECT_EQ(m_pView->CursorId(), s.nCursor) << s.pt.x() << "," << s.pt.y();
    }
}

TEST_F(WiringTest, ADragFromAFreeTerminalToAnotherComponentsFreeTerminalMakesAWire) {
    Press({132, 117});
    EXPECT_EQ(Mode(), CVonnView::ModeWire);
    EXPECT_EQ(m_pView->CursorId(), CVonnView::kTerminalCursor);
    Move({134, 180});
    EXPECT_EQ(m_pView->m_ptWireSource, QPoint(134, 117));
    EXPECT_EQ(m_pView->m_ptWireEnd, QPoint(134, 180));
    // The rubber line is drawn red over the circuit while the button is held.
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(134, 160), qRgb(255, 0, 0));
    const QByteArray before = m_pDoc->SaveToBytes();
    Release({203, 118});
    ASSERT_EQ(m_pDoc->m_pWires->GetCount(), 1);
    const CWire* pWire = *m_pDoc->m_pWires->begin();
    EXPECT_EQ(pWire->m_pCompA, m_pR1);
    EXPECT_EQ(pWire->m_nTermA, 1);
    EXPECT_EQ(pWire->m_pCompB, m_pR2);
    EXPECT_EQ(pWire->m_nTermB, 0);
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {200, 117}}));
    EXPECT_EQ(m_pR1->m_pWire[1], pWire);
    EXPECT_EQ(m_pR2->m_pWire[0], pWire);
    EXPECT_EQ(pWire->m_nState, CWire::Plain);
    EXPECT_EQ(m_pView->m_undo.Bytes(), before);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->m_bWireRubber, 0);
    EXPECT_EQ(m_sounds.m_events.back(), "connect.wav");
    EXPECT_EQ(*std::prev(m_sounds.m_events.end(), 2), "stop");
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    EXPECT_EQ(m_pView->CursorId(), CVonnView::kArrowCursor);
}

TEST_F(WiringTest, ANewWireIsRefusedAnywhereButAnotherComponentsFreeTerminal) {
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {200, 200});
    Connect(*m_pDoc, m_pR2, 0, pR3, 0); // R2's left terminal is taken
    struct SCase {
        const char* szWhat;
        QPoint ptRelease;
    };
    const SCase cases[] = {
        {"the other terminal of the same component", {102, 117}},
        {"the same terminal", {132, 117}},
        {"a terminal that has a wire", {203, 117}},
        {"a component's body", {217, 105}},
        {"empty ground", {170, 60}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        m_sounds.m_events.clear();
        Press({132, 117});
        ASSERT_EQ(Mode(), CVonnView::ModeWire);
        Move(c.ptRelease);
        Release(c.ptRelease);
        EXPECT_EQ(m_pDoc->m_pWires->GetCount(), 1);
        EXPECT_EQ(m_pR1->m_pWire[1], nullptr);
        EXPECT_EQ(m_sounds.m_events.back(), "stop");
        EXPECT_FALSE(m_pView->m_undo.IsAvailable());
        EXPECT_EQ(m_pView->m_bWireRubber, 0);
        EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    }
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(WiringTest, TheWireBeingDrawnStaysOnTheWorkbench) {
    m_pDoc->m_nBenchWidth = 400;
    m_pView->UpdateScrollRanges(0, 0);
    Place(*m_pDoc, 3, 1, {364, 150}); // its right terminal lies on x = 398
    Press({132, 117});
    Move({410, 150});
    EXPECT_EQ(m_pView->m_ptWireEnd, QPoint(400, 150));
    Move({-30, -20});
    EXPECT_EQ(m_pView->m_ptWireEnd, QPoint(0, 0));
    Move({410, 167});
    Release({410, 167});
    EXPECT_TRUE(m_pDoc->m_pWires->IsEmpty()); // no free terminal at (400, 167)
}

TEST_F(WiringTest, KindFourEightsInnerTerminalsStartNoWire) {
    // The seven-way junction has no picture of its own; give it the size of one so that
    // its terminals lie where a picture would put them.
    CComponent* pJunction = Place(*m_pDoc, 4, 8, {100, 200});
    pJunction->m_size = QSize(35, 35);
    pJunction->m_rect = CRect(100, 200, 135, 235);
    for (int i : {1, 2, 3, 4}) {
        const QPoint pt = pJunction->GetTerminal(i);
        SCOPED_TRACE(i);
        Press(pt);
        EXPECT_EQ(Mode(), CVonnView::ModeMove); // the body: it is selected and dragged
        Release(pt);
    }
    Press(pJunction->GetTerminal(0) + QPoint(2, 0)); // an edge terminal has a zone
    EXPECT_EQ(Mode(), CVonnView::ModeWire);
    Release(pJunction->GetTerminal(0) + QPoint(2, 0));
}

TEST_F(WiringTest, VertexAndSegmentHitsUseTheirTolerances) {
    // A V from R1 down to (217,200) and back up to R3; a straight wire from R4 to R5.
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {300, 100});
    CWire* pV = Connect(*m_pDoc, m_pR1, 1, pR3, 0);
    pV->InsertVertex({217, 200}, &pV->m_pPoints.front(), &pV->m_pPoints.back());
    CComponent* pR4 = Place(*m_pDoc, 3, 1, {20, 250});
    CComponent* pR5 = Place(*m_pDoc, 3, 1, {300, 250});
    CWire* pLine = Connect(*m_pDoc, pR4, 1, pR5, 0); // from (54,267) to (300,267)
    struct SCase {
        const char* szWhat;
        QPoint pt;
        int nMode;
    };
    const SCase cases[] = {
        {"3 px below the bend (9 < 32)", {217, 203}, CVonnView::ModeBend},
        {"6 px below the bend (36)", {217, 206}, CVonnView::ModeIdle},
        {"4 px beside the middle of a segment", {177, 271}, CVonnView::ModeNewBend},
        {"6 px beside it", {177, 273}, CVonnView::ModeIdle},
        {"4 px above it", {177, 263}, CVonnView::ModeNewBend},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Press(c.pt);
        EXPECT_EQ(Mode(), c.nMode);
        if (c.nMode != CVonnView::ModeIdle) {
            EXPECT_EQ(m_pView->CursorId(), CVonnView::kWireEditCursor);
        }
        // A grabbed bend follows the pointer: it is put back where it was.
        Release(c.nMode == CVonnView::ModeBend ? QPoint(217, 200) : c.pt);
    }
    // Clicks that did not move left the wires as they were, the straight one selected.
    EXPECT_EQ(Points(pV), (std::vector<QPoint>{{134, 117}, {217, 200}, {300, 117}}));
    EXPECT_EQ(Points(pLine), (std::vector<QPoint>{{54, 267}, {300, 267}}));
    EXPECT_EQ(pLine->m_nState, CWire::Selected);
}

TEST_F(WiringTest, ASegmentClickSelectsTheWireAndASegmentDragBendsIt) {
    CWire* pWire = Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    Click(m_pR1->m_ptPos + QPoint(17, 5)); // R1 selected first
    ASSERT_EQ(Outlines(), 1);
    const QByteArray before = m_pDoc->SaveToBytes();
    Click({167, 119});
    EXPECT_EQ(pWire->m_nState, CWire::Selected);
    EXPECT_EQ(pWire->m_pPoints.size(), 2u);
    EXPECT_EQ(Outlines(), 0); // a wire press clears the selection
    EXPECT_EQ(m_pView->m_undo.Bytes(), before);
    EXPECT_FALSE(m_pDoc->IsModified());

    Press({167, 117});
    EXPECT_EQ(Mode(), CVonnView::ModeNewBend);
    EXPECT_EQ(pWire->m_nState, CWire::Selected);
    Move({170, 160});
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {170, 160}, {200, 117}}));
    Release({175, 170});
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {175, 170}, {200, 117}}));
    EXPECT_EQ(pWire->m_nState, CWire::Marked);
    EXPECT_EQ(pWire->m_pMarked, &*std::next(pWire->m_pPoints.begin()));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->m_undo.Bytes(), before);

    // The bend is dragged with cursor 212 and kept on the workbench.
    m_pDoc->m_nBenchHeight = 320;
    m_pView->UpdateScrollRanges(0, 0);
    Press({174, 171});
    EXPECT_EQ(Mode(), CVonnView::ModeBend);
    EXPECT_EQ(m_pView->CursorId(), CVonnView::kWireEditCursor);
    EXPECT_EQ(m_pView->m_undo.Bytes(), m_pDoc->SaveToBytes()); // taken at the press
    Move({180, 400});
    Release({180, 400});
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {180, 320}, {200, 117}}));
    EXPECT_EQ(pWire->m_nState, CWire::Marked);
}

TEST_F(WiringTest, AnEndDroppedOnAThirdComponentsFreeTerminalMovesThere) {
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {100, 200});
    CWire* pWire = Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    const QByteArray before = m_pDoc->SaveToBytes();
    Press({203, 117}); // R2's terminal holds the wire's second end: it is grabbed
    EXPECT_EQ(Mode(), CVonnView::ModeLastEnd);
    EXPECT_EQ(pWire->m_nState, CWire::Marked);
    Move({150, 190});
    EXPECT_EQ(pWire->m_pPoints.back(), QPoint(150, 190));
    Release({132, 218});
    EXPECT_EQ(pWire->m_pCompB, pR3);
    EXPECT_EQ(pWire->m_nTermB, 1);
    EXPECT_EQ(pR3->m_pWire[1], pWire);
    EXPECT_EQ(m_pR2->m_pWire[0], nullptr); // the terminal it left is free
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {134, 217}}));
    EXPECT_EQ(pWire->m_nState, CWire::Plain);
    EXPECT_EQ(m_pView->m_undo.Bytes(), before); // the wire as it was before the drag
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_sounds.m_events.back(), "connect.wav");
}

TEST_F(WiringTest, AnEndIsRefusedOnItsOwnTerminalItsOtherEndsComponentAndTakenTerminals) {
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {100, 200});
    CWire* pWire = Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    CComponent* pR4 = Place(*m_pDoc, 3, 1, {20, 200});
    Connect(*m_pDoc, pR3, 0, pR4, 1); // R3's left terminal is taken
    struct SCase {
        const char* szWhat;
        QPoint ptPress, ptRelease;
    };
    const SCase cases[] = {
        {"the first end on its own terminal", {132, 117}, {131, 118}},
        {"the first end on the other end's component", {132, 117}, {232, 117}},
        {"the last end on the other end's component", {203, 117}, {102, 117}},
        {"the last end on a taken terminal", {203, 117}, {102, 217}},
        {"the last end on empty ground", {203, 117}, {170, 60}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Press(c.ptPress);
        Move(c.ptRelease);
        Release(c.ptRelease);
        EXPECT_EQ(pWire->m_pCompA, m_pR1);
        EXPECT_EQ(pWire->m_pCompB, m_pR2);
        EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {200, 117}}));
        EXPECT_EQ(pWire->m_nState, CWire::Marked);
    }
    EXPECT_FALSE(m_pView->m_undo.IsAvailable());
    EXPECT_FALSE(m_pDoc->IsModified());
    // Nothing stays marked on the returned end: the keys do not pull it off its terminal.
    Key(Qt::Key_Down);
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {200, 117}}));
}

TEST_F(WiringTest, RemoveAllConnectionsFreesEveryTerminalWithASnapshot) {
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::RemoveConnections));
    CComponent* pR3 = Place(*m_pDoc, 3, 1, {100, 200});
    Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    Connect(*m_pDoc, m_pR2, 1, pR3, 0);
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::RemoveConnections));
    const QByteArray before = m_pDoc->SaveToBytes();
    m_sounds.m_events.clear();
    m_pView->OnCommand(Cmd::RemoveConnections);
    EXPECT_TRUE(m_pDoc->m_pWires->IsEmpty());
    for (const CComponent* pComp : *m_pDoc->m_pComponents) {
        EXPECT_EQ(pComp->m_pWire[0], nullptr);
        EXPECT_EQ(pComp->m_pWire[1], nullptr);
    }
    EXPECT_EQ(m_pDoc->m_pComponents->GetCount(), 3);
    EXPECT_EQ(m_pView->m_undo.Bytes(), before);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(m_sounds.m_events.empty());
    Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    m_pView->OnCommand(Cmd::Run);
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::RemoveConnections));
}

TEST_F(WiringTest, ACommandInTheMiddleOfADragEndsItWithoutAWire) {
    Press({132, 117});
    Move({202, 117});
    m_pView->OnCommand(Cmd::SelectAll);
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    EXPECT_EQ(m_pView->m_bWireRubber, 0);
    EXPECT_EQ(m_sounds.m_events.back(), "stop");
    Release({202, 117});
    EXPECT_TRUE(m_pDoc->m_pWires->IsEmpty());

    // A dragged end goes back to its terminal first.
    CWire* pWire = Connect(*m_pDoc, m_pR1, 1, m_pR2, 0);
    Press({203, 117});
    Move({150, 190});
    m_pView->CancelGesture();
    EXPECT_EQ(Points(pWire), (std::vector<QPoint>{{134, 117}, {200, 117}}));
    EXPECT_EQ(m_pR2->m_pWire[0], pWire);
    m_pView->OnCommand(Cmd::RemoveConnections);
    EXPECT_TRUE(m_pDoc->m_pWires->IsEmpty());
    Release({150, 190});
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
}

} // namespace
