// Placing components and text items from the Components menu.
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "Text.h"
#include "TextList.h"
#include "ViewFixture.h"

#include <QTest>

using kest::test::CViewFixture;

namespace {

// Adds nothing to CViewFixture; it only gives these tests their own name.
class PlacingTest : public CViewFixture {};

TEST_F(PlacingTest, AClickPutsTheKindCentredOnItAndNeverBeyondTheTopLeftEdges) {
    struct SCase {
        int nCommand;
        QPoint ptClick;
        int nType, nSubType;
        QPoint ptCorner;
    };
    const SCase cases[] = {
        {138, {10, 40}, 3, 1, {0, 23}},       // fixed resistor at the left edge
        {135, {100, 100}, 2, 1, {83, 83}},    // battery
        {130, {17, 16}, 1, 1, {0, 0}},        // ammeter in the corner
        {203, {300, 200}, 11, 1, {283, 183}}, // amplifier
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nCommand);
        // Arming a kind enters ModePlace, grabs the mouse, and sets the cursor id to
        // kPlacingCursorBase plus the command.
        ASSERT_TRUE(m_pView->OnCommand(c.nCommand));
        EXPECT_EQ(Mode(), CVonnView::ModePlace);
        EXPECT_TRUE(Grabbed());
        EXPECT_EQ(m_pView->CursorId(), CVonnView::kPlacingCursorBase + c.nCommand);
        // Taken after arming, so the snapshot check below shows that arming itself changes nothing
        // in the document.
        const QByteArray before = m_pDoc->SaveToBytes();
        Press(c.ptClick);
        Release(c.ptClick);
        const CComponent* pComp = *m_pDoc->m_pComponents->begin(); // placed at the head
        EXPECT_EQ(pComp->m_nType, c.nType);
        EXPECT_EQ(pComp->m_nSubType, c.nSubType);
        EXPECT_EQ(pComp->m_ptPos, c.ptCorner);
        EXPECT_EQ(pComp->m_rect,
                  CRect(c.ptCorner.x(), c.ptCorner.y(), c.ptCorner.x() + 35, c.ptCorner.y() + 35));
        // A placed component starts unselected.
        EXPECT_EQ(pComp->m_bSelected, 0);
        EXPECT_EQ(m_pView->m_undo.Bytes(), before); // the snapshot comes before the change
        // Releasing the click returns to idle, frees the mouse and restores the arrow cursor.
        EXPECT_EQ(Mode(), CVonnView::ModeIdle);
        EXPECT_FALSE(Grabbed());
        EXPECT_EQ(m_pView->CursorId(), CVonnView::kArrowCursor);
    }
    // One component per case.
    EXPECT_EQ(m_pDoc->m_pComponents->GetCount(), 4);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(PlacingTest, TheOscilloscopeTakesTheNextDisplayNumber) {
    // The counter is global program state, so the expectations are relative to its value when the
    // test starts.
    const int nNext = ProgramState().m_nScopeCounter;
    m_pView->OnCommand(134);
    Click({200, 200});
    m_pView->OnCommand(134);
    Click({100, 200});
    auto it = m_pDoc->m_pComponents->begin();
    // Each placement goes to the head, so the second oscilloscope comes first in the list.
    const CComponent* pSecond = *it++;
    const CComponent* pFirst = *it;
    EXPECT_TRUE(pFirst->IsOscilloscope());
    EXPECT_FLOAT_EQ(pFirst->m_fValue[1], float(nNext) + 0.1f);
    EXPECT_FLOAT_EQ(pSecond->m_fValue[1], float(nNext + 1) + 0.1f);
    ASSERT_NE(pSecond->m_pScope, nullptr);
    // Each placement advances the counter by one.
    EXPECT_EQ(ProgramState().m_nScopeCounter, nNext + 2);
}

TEST_F(PlacingTest, TextIsAppendedUnselectedWithItsBoxAroundTheClick) {
    CText* pOld = new CText(50, 50);
    m_pDoc->m_pTexts->AddTail(pOld);
    m_pView->OnCommand(Cmd::TextKind);
    Click({200, 150});
    ASSERT_EQ(m_pDoc->m_pTexts->GetCount(), 2);
    // The new text item is appended after the existing one, not put at the head as components are.
    const CText* pText = *std::next(m_pDoc->m_pTexts->begin());
    EXPECT_EQ(pText->m_strText, QStringLiteral("Text"));
    EXPECT_EQ(pText->m_bSelected, 0);
    const CRect rc = pText->m_rect;
    EXPECT_LT(rc.left, 200);
    // The box contains the click strictly on all four sides.
    EXPECT_GT(rc.right, 200);
    EXPECT_LT(rc.top, 150);
    EXPECT_GT(rc.bottom, 150);
    // Text keeps the subtype of the kind armed before it.
    EXPECT_EQ(m_pView->m_nPlaceType, 12);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(PlacingTest, PlacingClearsTheSelectionOfComponentsAndTextItems) {
    CComponent* pOld = kest::test::Place(*m_pDoc, 3, 1, {200, 200});
    auto* pText = new CText(60, 60);
    pText->MeasureText(nullptr, 1280, 1280);
    m_pDoc->m_pTexts->AddTail(pText);
    // Select All gives the component and the text item one outline each.
    m_pView->OnCommand(Cmd::SelectAll);
    ASSERT_EQ(Outlines(), 2);
    m_pView->OnCommand(138);
    Click({100, 250});
    EXPECT_EQ(pOld->m_bSelected, 0);
    // A text item must not stay selected without its outline: it could not be dragged.
    EXPECT_EQ(pText->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 0);
}

TEST_F(PlacingTest, OnlyALeftPressEndsTheWaitAndOutsideTheViewItCancels) {
    m_pView->OnCommand(149); // a bell
    // A right click, Escape, an arrow key and a mouse move all leave the view waiting to place.
    RightPress({100, 100});
    RightRelease({100, 100});
    Key(Qt::Key_Escape);
    Key(Qt::Key_Left);
    Move({120, 120});
    EXPECT_EQ(Mode(), CVonnView::ModePlace);
    EXPECT_TRUE(Grabbed());
    // The mouse is held, so a press beyond the window still comes to the view.
    Press({500, 100});
    Release({500, 100});
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    // The cancelled placement adds nothing, leaves the document unmodified and takes no snapshot.
    EXPECT_TRUE(m_pDoc->m_pComponents->IsEmpty());
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_FALSE(m_pView->m_undo.IsAvailable());
}

TEST_F(PlacingTest, RunModeRefusesWithItsMessageAndChangesNothing) {
    m_pView->OnCommand(Cmd::Run);
    ASSERT_TRUE(m_pView->IsRunning());
    // In Run mode, arming a kind only shows the message; it does not enter ModePlace or grab the
    // mouse.
    m_pView->OnCommand(138);
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral(" Please add new component in\nCONSTRUCTION mode.")});
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    Click({100, 100});
    // The later click places nothing.
    EXPECT_TRUE(m_pDoc->m_pComponents->IsEmpty());
}

TEST_F(PlacingTest, RunInTheMiddleOfPlacingReleasesTheMouse) {
    m_pView->OnCommand(138);
    ASSERT_TRUE(Grabbed());
    // Switching to Run while waiting to place frees the mouse and returns to idle.
    m_pView->OnCommand(Cmd::Run);
    EXPECT_FALSE(Grabbed());
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
}

} // namespace
