// What a click does on a running circuit: a switch flips and the circuit runs again, an
// instrument shows or hides its reading; nothing is edited.
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "DialogDriver.h"
#include "EngineProtocol.h"
#include "EngineRunner.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "WireList.h"

#include <QFile>

using kest::test::Connect;
using kest::test::CViewFixture;
using kest::test::Place;

namespace {

QPoint Body(const CComponent* pComp) {
    return pComp->m_ptPos + QPoint(17, 5);
}

// The resistor lines of the netlist the last run was given.
QStringList ResistorLines() {
    const QByteArray text =
        kest::test::ReadFileBytes(ProgramState().RunFolder() + QLatin1Char('/') +
                                  QLatin1String(CEngineProtocol::kNetlistFile));
    QStringList lines;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('R'))
            lines << QString::fromLatin1(line.trimmed());
    return lines;
}

class RunClickTest : public CViewFixture {
protected:
    void SetUp() override {
        CViewFixture::SetUp();
        m_pDoc->m_engineOptions = {QLatin1String(CEngineProtocol::kFastOption)};
    }
    void TearDown() override {
        CViewFixture::TearDown();
        CVonnDoc::DeleteRunFiles();
    }
};

TEST_F(RunClickTest, AnInstrumentClickShowsOrHidesItsReading) {
    CComponent* pMeter = Place(*m_pDoc, 1, 1, {100, 100});
    CComponent* pScope = Place(*m_pDoc, 1, 5, {200, 100});
    m_pView->OnCommand(Cmd::Run);
    ASSERT_TRUE(m_pView->IsRunning());
    const QRgb blue = qRgb(0, 0, 255);
    // The reading's label sits above the meter in a blue frame one pixel outside it.
    EXPECT_EQ(Shot().pixel(99, 95), blue);
    Click(Body(pMeter));
    EXPECT_EQ(pMeter->m_bShowValue, 0);
    EXPECT_NE(Shot().pixel(99, 95), blue);
    Click(Body(pMeter));
    EXPECT_EQ(pMeter->m_bShowValue, 1);
    EXPECT_EQ(Shot().pixel(99, 95), blue);
    Click(Body(pScope));
    EXPECT_EQ(pScope->m_bShowValue, 0);
    // Nothing was selected or moved.
    EXPECT_EQ(pMeter->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 0);
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(RunClickTest, ASwitchClickFlipsItAndRunsTheCircuitAgain) {
    // A battery across R2, and across R1 behind the switch, between two junctions.
    CComponent* pBattery = Place(*m_pDoc, 2, 1, {40, 100});
    CComponent* pTop = Place(*m_pDoc, 4, 8, {120, 30});
    CComponent* pBottom = Place(*m_pDoc, 4, 8, {120, 300});
    CComponent* pSwitch = Place(*m_pDoc, 4, 1, {120, 100});
    CComponent* pR1 = Place(*m_pDoc, 3, 1, {200, 100});
    CComponent* pR2 = Place(*m_pDoc, 3, 1, {200, 200});
    Connect(*m_pDoc, pBattery, 1, pTop, 0);
    Connect(*m_pDoc, pTop, 1, pSwitch, 0);
    Connect(*m_pDoc, pSwitch, 1, pR1, 0);
    Connect(*m_pDoc, pR1, 1, pBottom, 0);
    Connect(*m_pDoc, pTop, 2, pR2, 0);
    Connect(*m_pDoc, pR2, 1, pBottom, 1);
    Connect(*m_pDoc, pBottom, 2, pBattery, 0);
    m_pView->OnCommand(Cmd::Run);
    ASSERT_TRUE(EngineRunner().IsRunning());
    const QStringList open = ResistorLines();
    ASSERT_EQ(open.size(), 1); // R1 hangs from the open switch

    Click(Body(pSwitch));
    EXPECT_EQ(pSwitch->m_fValue[0], 1.1f);
    EXPECT_EQ(pSwitch->m_nBitmapId, 379); // the closed switch's picture
    EXPECT_TRUE(m_pView->IsRunning());
    EXPECT_TRUE(EngineRunner().IsRunning());
    EXPECT_EQ(ResistorLines().size(), 2);
    EXPECT_NE(std::find(m_sounds.m_events.begin(), m_sounds.m_events.end(), "switch.wav"),
              m_sounds.m_events.end());

    // A closed switch opens again (1.1 becomes 0.1) and the run leaves R1 out once more.
    Click(Body(pSwitch));
    EXPECT_EQ(pSwitch->m_fValue[0], 0.1f);
    EXPECT_EQ(pSwitch->m_nBitmapId, 377);
    EXPECT_TRUE(EngineRunner().IsRunning());
    EXPECT_EQ(ResistorLines(), open);
    EXPECT_EQ(m_pDoc->m_pWires->GetCount(), 7);
}

TEST_F(RunClickTest, NothingElseIsEditedWhileRunning) {
    CComponent* pA = Place(*m_pDoc, 3, 1, {100, 100});
    CComponent* pB = Place(*m_pDoc, 3, 1, {200, 100});
    Click(Body(pA));
    ASSERT_EQ(Outlines(), 1);
    m_pView->OnCommand(Cmd::Run);
    // The run clears the selection, and its outline goes with it.
    EXPECT_EQ(pA->m_bSelected, 0);
    EXPECT_EQ(Outlines(), 0);
    m_pDoc->SetModifiedFlag(false);
    m_sounds.m_events.clear();
    Drag(Body(pB), Body(pB) + QPoint(40, 40)); // no selection, no move
    Drag({132, 117}, {202, 117});              // no wire
    Move({102, 117});                          // no terminal feedback
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    kest::test::CDialogDriver driver;
    DoubleClick(Body(pA));
    EXPECT_EQ(driver.Showings(), 0);
    EXPECT_EQ(pA->m_ptPos, QPoint(100, 100));
    EXPECT_EQ(pB->m_ptPos, QPoint(200, 100));
    EXPECT_EQ(pB->m_bSelected, 0);
    EXPECT_TRUE(m_pDoc->m_pWires->IsEmpty());
    EXPECT_EQ(Mode(), CVonnView::ModeIdle);
    EXPECT_FALSE(Grabbed());
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_TRUE(m_sounds.m_events.empty());
    // Back in construction nothing is left selected for the keys to move.
    m_pView->OnCommand(Cmd::Construct);
    Key(Qt::Key_Right);
    EXPECT_EQ(pA->m_ptPos, QPoint(100, 100));
    EXPECT_EQ(Outlines(), 0);
}

} // namespace
