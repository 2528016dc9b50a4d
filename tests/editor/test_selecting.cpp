// Selecting, moving, nudging and turning on the workbench with the mouse and the keys.
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "DialogDriver.h"
#include "Text.h"
#include "TextList.h"
#include "ViewFixture.h"
#include "Wire.h"
#include "WireList.h"
#include "fsm/EdgeScroll.h"

#include <QElapsedTimer>
#include <QScrollBar>

using kest::test::Connect;
using kest::test::CViewFixture;
using kest::test::Place;

namespace {

// Fixed resistors are 35 x 35 with terminals at (0,17) and (34,17): a point 17 right of and
// 5 below the corner is on the body, away from both terminal zones.
QPoint Body(const CComponent* pComp) {
    return pComp->m_ptPos + QPoint(17, 5);
}

CText* AddText(CVonnDoc& doc, CRect rc) {
    auto* pText = new CText(rc.left, rc.top);
    pText->m_rect = rc;
    doc.m_pTexts->AddTail(pText);
    return pText;
}

class SelectingTest : public CViewFixture {
protected:
    CComponent* Resistor(QPoint pt) { return Place(*m_pDoc, 3, 1, pt); }
};

// A press tries, in this order: a wire (end on a terminal, vertex, segment), a text item, a
// component (a free terminal starts a wire), and else begins a rubber band.
TEST_F(SelectingTest, APressTriesWiresThenTextsThenComponentsThenTheRubberBand) {
    CComponent* pR1 = Resistor({100, 100});
    CComponent* pR2 = Resistor({200, 40});
    CComponent* pR3 = Resistor({200, 160});
    CWire* pWire = Connect(*m_pDoc, pR2, 1, pR3, 0);
    // A bend lying on R1's body.
    pWire->InsertVertex({125, 104}, &pWire->m_pPoints.front(), &pWire->m_pPoints.back());
    CText* pText = AddText(*m_pDoc, {104, 122, 116, 134}); // over R1's lower left

    struct SCase {
        const char* szWhat;
        QPoint pt;
        int nMode;
        bool bR1Selected, bTextSelected, bBand;
    };
    const SCase cases[] = {
        {"bend over a body", {125, 104}, CVonnView::ModeBend, false, false, false},
        {"text over a body", {110, 128}, CVonnView::ModeMove, false, true, false},
        {"body", {118, 130}, CVonnView::ModeMove, true, false, false},
        {"free terminal", {102, 117}, CVonnView::ModeWire, false, false, false},
        {"terminal with a wire", {231, 57}, CVonnView::ModeFirstEnd, false, false, false},
        {"empty ground", {50, 250}, CVonnView::ModeIdle, false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Press(c.pt);
        EXPECT_EQ(Mode(), c.nMode);
        EXPECT_EQ(pR1->m_bSelected, c.bR1Selected ? 1 : 0);
        EXPECT_EQ(pText->m_bSelected, c.bTextSelected ? 1 : 0);
        EXPECT_EQ(m_pView->m_bRubberBand, c.bBand ? 1 : 0);
        EXPECT_TRUE(Grabbed());
        // Every drag plays the drag sound until its release.
        if (c.nMode != CVonnView::ModeIdle) {
            EXPECT_EQ(m_sounds.m_events.back(), "drag.wav looped");
        }
        Release(c.pt);
        EXPECT_EQ(Mode(), CVonnView::ModeIdle);
        EXPECT_FALSE(Grabbed());
    }
    EXPECT_EQ(m_pDoc->m_pWires->GetCount(), 1); // nothing was wired or moved
    EXPECT_EQ(pWire->m_pPoints.size(), 3u);
    EXPECT_EQ(pWire->m_pPoints.front(), pR2->GetTerminal(1));
}

TEST_F(SelectingTest, ModifierClicksAddAndRemoveAndTheWiresFollow) {
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CComponent* pC = Resistor({300, 100});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);

    Click(Body(pA));
    EXPECT_EQ(pA->m_bSelected, 1);
    EXPECT_EQ(Outlines(), 1);
    EXPECT_EQ(m_pView->m_pOutlines->Rects().front(), CRect(99, 99, 136, 136));
    EXPECT_EQ(*m_pDoc->m_pComponents->begin(), pA); // clicked items come to the top
    EXPECT_EQ(pAB->m_nState, CWire::Plain);

    Click(Body(pB), Qt::ShiftModifier);
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected, 2);
    EXPECT_EQ(Outlines(), 2);
    EXPECT_EQ(pAB->m_nState, CWire::Selected); // both its ends are selected

    Click(Body(pC)); // a plain click selects the one alone
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected + pC->m_bSelected, 1);
    EXPECT_EQ(pAB->m_nState, CWire::Plain);

    Click(Body(pA), Qt::ControlModifier);
    Click(Body(pA), Qt::ControlModifier); // removes it again
    EXPECT_EQ(pA->m_bSelected, 0);
    EXPECT_EQ(pC->m_bSelected, 1);
    EXPECT_EQ(Outlines(), 1);

    // Removing the last selected item starts no drag.
    m_sounds.m_events.clear();
    Press(Body(pC), Qt::ControlModifier);
    EXPECT_EQ(pC->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 0);
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    EXPECT_TRUE(m_sounds.m_events.empty());
    Release(Body(pC));
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(SelectingTest, ARubberBandReplacesTheSelectionWithWhatItTouches) {
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);
    CText* pText = AddText(*m_pDoc, {300, 100, 340, 120});

    // Touching A by one pixel, with Shift held: the band still replaces the selection.
    Click(Body(pB));
    Press({90, 90}, Qt::ShiftModifier);
    Move({100, 100});
    EXPECT_EQ(m_pView->m_rcRubberBand, CRect(90, 90, 100, 100));
    Move({101, 101});
    Release({101, 101}, Qt::ShiftModifier);
    EXPECT_EQ(pA->m_bSelected, 1);
    EXPECT_EQ(pB->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 1);
    EXPECT_EQ(m_pView->m_bRubberBand, 0);

    // Over everything, dragged up and to the left.
    Drag({360, 140}, {95, 95});
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected + pText->m_bSelected, 3);
    EXPECT_EQ(Outlines(), 3);
    EXPECT_EQ(m_pView->m_pOutlines->Rects().front(), pText->m_rect); // text items first
    EXPECT_EQ(pAB->m_nState, CWire::Selected);

    // Touching nothing, or a plain click on empty ground, clears the whole selection.
    Drag({50, 200}, {99, 250});
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected + pText->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 0);
    EXPECT_EQ(pAB->m_nState, CWire::Plain);
    m_pView->OnCommand(Cmd::SelectAll);
    Click({50, 200});
    EXPECT_EQ(Outlines(), 0);

    // The right button clears it even over items; the left release then does nothing.
    m_pView->OnCommand(Cmd::SelectAll);
    Press({90, 90});
    Move({250, 150});
    RightPress({250, 150});
    EXPECT_EQ(m_pView->m_bRubberBand, 0);
    EXPECT_FALSE(Grabbed());
    EXPECT_EQ(Outlines(), 0);
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected, 0);
    RightRelease({250, 150});
    Release({250, 150});
    EXPECT_EQ(Outlines(), 0);
}

TEST_F(SelectingTest, ARubberBandEndsAndAppliesWhenTheMouseIsTakenAway) {
    CComponent* pA = Resistor({100, 100});
    Press({90, 90});
    Move({120, 120});
    QWidget other;
    other.grabMouse(); // another window takes the mouse
    Wait(2 * CEdgeScroll::kStepMs);
    other.releaseMouse();
    EXPECT_EQ(m_pView->m_bRubberBand, 0);
    EXPECT_EQ(pA->m_bSelected, 1);
    Release({120, 120});
    EXPECT_EQ(pA->m_bSelected, 1);
}

TEST_F(SelectingTest, ARubberBandBeyondTheEdgeScrollsALineAtMostEvery100Ms) {
    CComponent* pFar = Resistor({500, 100}); // beyond the visible width of 400
    QElapsedTimer timer;
    timer.start();
    Press({300, 90});
    Move({405, 150}); // over the scroll bar: beyond the right edge of the workbench area
    Wait(450);
    Move({405, 150});
    const qint64 nElapsed = timer.elapsed();
    const int nLines = m_pView->HScrollBar()->value() / 50; // a line is 400 / 8
    // Timers may fire late on a busy machine, never early: at most one line per 100 ms.
    EXPECT_GE(nLines, 1);
    EXPECT_LE(nLines, int(nElapsed / 100));
    EXPECT_EQ(m_pView->HScrollBar()->value() % 50, 0);
    // The band's far corner follows the scrolled workbench.
    EXPECT_EQ(m_pView->m_rcRubberBand.right, 405 + m_pView->HScrollBar()->value());
    Release({405, 150});
    EXPECT_EQ(pFar->m_bSelected, nLines >= 2 ? 1 : 0);

    // Within the area, nothing scrolls.
    const int nScrolled = m_pView->HScrollBar()->value();
    Press({200, 250});
    Move({250, 260});
    Wait(250);
    Release({250, 260});
    EXPECT_EQ(m_pView->HScrollBar()->value(), nScrolled);
}

TEST_F(SelectingTest, DraggingMovesTheOutlinesAndTheReleaseMovesTheItems) {
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CComponent* pC = Resistor({200, 220});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);
    pAB->InsertVertex({167, 90}, &pAB->m_pPoints.front(), &pAB->m_pPoints.back());
    CWire* pBC = Connect(*m_pDoc, pB, 1, pC, 0);
    pBC->InsertVertex({260, 180}, &pBC->m_pPoints.front(), &pBC->m_pPoints.back());
    CText* pText = AddText(*m_pDoc, {100, 60, 140, 80});
    Drag({95, 55}, {240, 140}); // band over A, B and the text
    ASSERT_EQ(Outlines(), 3);
    m_pDoc->SetModifiedFlag(false);

    Press(Body(pA));
    Move(Body(pA) + QPoint(30, 20));
    // The outlines follow; the items wait for the release.
    EXPECT_EQ(m_pView->m_pOutlines->GetBounds(), CRect(129, 80, 266, 156));
    EXPECT_EQ(pA->m_ptPos, QPoint(100, 100));
    const QByteArray before = m_pDoc->SaveToBytes();
    Release(Body(pA) + QPoint(30, 20));
    EXPECT_EQ(m_pView->m_undo.Bytes(), before);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(pA->m_ptPos, QPoint(130, 120));
    EXPECT_EQ(pB->m_ptPos, QPoint(230, 120));
    EXPECT_EQ(pText->m_rect, CRect(130, 80, 170, 100));
    // The wire between two moved components moves whole; a wire to a component that
    // stays keeps its bend and stretches.
    EXPECT_EQ(std::vector<QPoint>(pAB->m_pPoints.begin(), pAB->m_pPoints.end()),
              (std::vector<QPoint>{{164, 137}, {197, 110}, {230, 137}}));
    EXPECT_EQ(std::vector<QPoint>(pBC->m_pPoints.begin(), pBC->m_pPoints.end()),
              (std::vector<QPoint>{{264, 137}, {260, 180}, {200, 237}}));
    EXPECT_EQ(m_sounds.m_events.back(), "stop");
}

TEST_F(SelectingTest, AMoveStopsAtTheWorkbenchEdges) {
    m_pDoc->m_nBenchWidth = 400;
    m_pDoc->m_nBenchHeight = 320;
    m_pView->UpdateScrollRanges(0, 0);
    struct SCase {
        QPoint ptComp, ptBy, ptExpected;
    };
    const SCase cases[] = {
        {{100, 100}, {-200, 0}, {1, 100}}, // the outline stops at 0
        {{100, 100}, {0, -150}, {100, 1}},
        {{300, 100}, {200, 0}, {364, 100}}, // the outline's right edge stops at 400
        {{100, 200}, {0, 200}, {100, 284}},
        {{100, 100}, {-200, -200}, {1, 1}},
    };
    for (const SCase& c : cases) {
        CComponent* pComp = Resistor(c.ptComp);
        Press(Body(pComp));
        Move(Body(pComp) + c.ptBy / 2);
        Move(Body(pComp) + c.ptBy);
        Release(Body(pComp) + c.ptBy);
        EXPECT_EQ(pComp->m_ptPos, c.ptExpected) << c.ptComp.x() << "," << c.ptComp.y();
        m_pDoc->m_pComponents->RemoveAndDelete(pComp);
        m_pView->m_pOutlines->Clear();
    }
}

TEST_F(SelectingTest, AClickThatMovesNothingTakesASnapshotButChangesNothing) {
    CComponent* pA = Resistor({100, 100});
    Click(Body(pA));
    EXPECT_TRUE(m_pView->m_undo.IsAvailable());
    EXPECT_EQ(m_pView->m_undo.Bytes(), m_pDoc->SaveToBytes());
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_sounds.m_events, (std::vector<std::string>{"drag.wav looped", "stop"}));
}

TEST_F(SelectingTest, ADragHeldBeyondTheEdgeScrollsAndTheOutlinesFollow) {
    CComponent* pA = Resistor({300, 100});
    Press(Body(pA));
    Move({405, 105});
    Wait(350);
    const int nScroll = m_pView->HScrollBar()->value();
    EXPECT_GE(nScroll, 50);
    // The pointer's workbench point moved by the scroll, and the outline with it.
    EXPECT_EQ(m_pView->m_pOutlines->GetBounds().left, 299 + (405 - 317) + nScroll);
    Release({405, 105});
    const int nAtRelease = m_pView->HScrollBar()->value();
    EXPECT_EQ(pA->m_ptPos.x(), 300 + (405 - 317) + nAtRelease);
    // The release ends the scrolling.
    Wait(250);
    EXPECT_EQ(m_pView->HScrollBar()->value(), nAtRelease);
}

TEST_F(SelectingTest, ArrowKeysNudgeByAPixelWithASnapshotEachTime) {
    m_pDoc->m_nBenchWidth = 400;
    CComponent* pA = Resistor({100, 100});
    Key(Qt::Key_Right);
    EXPECT_FALSE(m_pDoc->IsModified()); // nothing selected: the key is ignored

    Click(Body(pA));
    Key(Qt::Key_Shift); // any key marks the circuit modified
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(pA->m_ptPos, QPoint(100, 100));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    const QByteArray beforeLast = m_pDoc->SaveToBytes();
    Key(Qt::Key_Down);
    EXPECT_EQ(pA->m_ptPos, QPoint(102, 101));
    EXPECT_EQ(m_pView->m_pOutlines->Rects().front(), CRect(101, 100, 138, 137));
    EXPECT_EQ(m_pView->m_undo.Bytes(), beforeLast); // one step back only

    // The left test is "at most 0": an outline at 1 stays; the right edge may reach 400.
    pA->MoveBy(2 - pA->m_ptPos.x(), 0);
    m_pView->m_pOutlines->Clear();
    m_pView->m_pOutlines->Add(CRect(1, 100, 38, 137));
    Key(Qt::Key_Left);
    EXPECT_EQ(pA->m_ptPos.x(), 2);
    pA->MoveBy(363 - pA->m_ptPos.x(), 0);
    m_pView->m_pOutlines->Clear();
    m_pView->m_pOutlines->Add(CRect(362, 100, 399, 137));
    Key(Qt::Key_Right);
    EXPECT_EQ(pA->m_ptPos.x(), 364);
    Key(Qt::Key_Right);
    EXPECT_EQ(pA->m_ptPos.x(), 364);
}

TEST_F(SelectingTest, ArrowKeysMoveSelectedTextsBendsAndAMarkedBend) {
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);
    pAB->InsertVertex({167, 150}, &pAB->m_pPoints.front(), &pAB->m_pPoints.back());
    CText* pText = AddText(*m_pDoc, {100, 200, 140, 220});
    Drag({95, 95}, {240, 230});
    Key(Qt::Key_Up);
    EXPECT_EQ(pText->m_rect, CRect(100, 199, 140, 219));
    EXPECT_EQ(*std::next(pAB->m_pPoints.begin()), QPoint(167, 149));
    EXPECT_EQ(pAB->m_pPoints.front(), QPoint(134, 116));

    // A click on the bend marks it; the keys move it alone.
    Click({167, 149});
    ASSERT_EQ(pAB->m_nState, CWire::Marked);
    EXPECT_EQ(Outlines(), 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(*std::next(pAB->m_pPoints.begin()), QPoint(166, 149));
    EXPECT_EQ(pA->m_ptPos, QPoint(100, 99));
}

TEST_F(SelectingTest, TheSpaceBarTurnsASingleSelectedComponent) {
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);
    Click(Body(pA));
    const QByteArray snapshot = m_pView->m_undo.Bytes();
    m_sounds.m_events.clear();
    Key(Qt::Key_Space);
    EXPECT_EQ(m_sounds.m_events, std::vector<std::string>{"views.wav"});
    EXPECT_EQ(pA->m_nOrientation, 1);
    EXPECT_EQ(pAB->m_pPoints.front(), pA->GetTerminal(1)); // its wire end follows
    EXPECT_EQ(m_pView->m_pOutlines->Rects(), std::vector<CRect>{CRect(99, 99, 136, 136)});
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->m_undo.Bytes(), snapshot); // turning takes no snapshot

    // Two selected items, or a single text item: nothing turns.
    Click(Body(pB), Qt::ShiftModifier);
    m_sounds.m_events.clear();
    Key(Qt::Key_Space);
    EXPECT_TRUE(m_sounds.m_events.empty());
    EXPECT_EQ(pA->m_nOrientation, 1);
    EXPECT_EQ(pB->m_nOrientation, 0);
    CText* pText = AddText(*m_pDoc, {300, 200, 340, 220});
    Click({320, 210});
    ASSERT_EQ(pText->m_bSelected, 1);
    m_sounds.m_events.clear();
    Key(Qt::Key_Space);
    EXPECT_TRUE(m_sounds.m_events.empty());
}

TEST_F(SelectingTest, SelectAllTakesEveryItemAndTheWiresBetweenThem) {
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::SelectAll));
    CText* pText = AddText(*m_pDoc, {300, 200, 340, 220});
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::SelectAll));
    CComponent* pA = Resistor({100, 100});
    CComponent* pB = Resistor({200, 100});
    CWire* pAB = Connect(*m_pDoc, pA, 1, pB, 0);
    Click(Body(pA));
    m_pView->OnCommand(Cmd::SelectAll);
    EXPECT_EQ(pA->m_bSelected + pB->m_bSelected + pText->m_bSelected, 3);
    EXPECT_EQ(Outlines(), 3); // A kept its outline
    EXPECT_EQ(pAB->m_nState, CWire::Selected);
    EXPECT_FALSE(m_pDoc->IsModified());
    m_pView->OnCommand(Cmd::Run);
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::SelectAll));
}

TEST_F(SelectingTest, ADoubleClickOpensThePropertiesAndIsNotASecondPress) {
    CComponent* pA = Resistor({100, 100});
    kest::test::CDialogDriver driver; // each dialog shown is cancelled
    DoubleClick(Body(pA));
    EXPECT_EQ(driver.ShownClasses(), QStringList{"CResistorDlg"});
    // The first click selects and ends its drag; the second is the double click alone.
    EXPECT_EQ(m_sounds.m_events, (std::vector<std::string>{"drag.wav looped", "stop"}));
    EXPECT_EQ(pA->m_bSelected, 1);
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
}

} // namespace
