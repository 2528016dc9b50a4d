/*
 * Tests the circuit view's layout, scrolling, workbench-size dialog, painting, undo snapshots, and
 * switching between running and constructing. The view fixture supplies m_pView, m_pDoc,
 * m_messages and m_sounds. Pixel checks grab the 416 x 336 widget into an image, so their
 * coordinates depend on that window size and on the 1280 x 1280 workbench. Tests that run a
 * circuit first open an example file and click Run. They then pump the Qt event loop under a time
 * limit until the document counts enough result steps, and click Construct to stop.
 */
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "Component.h"
#include "ComponentList.h"
#include "EngineRunner.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "Text.h"
#include "TextList.h"
#include "ViewFixture.h"
#include "ViewList.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "WorkbenchSizeDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using CViewTest = kest::test::CViewFixture;

// A pixel counts as drawn ink when its grey level is below 64 of 255, so the grey 192 background
// never counts.
bool IsDark(QRgb c) {
    return qGray(c) < 64;
}

} // namespace

TEST_F(CViewTest, LayoutPlacesToolBarScrollBarsAndVisibleArea) {
    // The two 16 px scroll bars leave a 400 x 320 visible area; the horizontal bar takes the 330
    // px to the right of the 70 px tool bar.
    EXPECT_EQ(m_pView->GetVisibleRect(), QRect(0, 0, 400, 320));
    EXPECT_EQ(m_pView->ToolBar()->geometry(), QRect(0, 315, 70, 21));
    EXPECT_EQ(m_pView->HScrollBar()->geometry(), QRect(70, 320, 330, 16));
    EXPECT_EQ(m_pView->VScrollBar()->geometry(), QRect(400, 0, 16, 320));
    EXPECT_EQ(m_pView->BackBuffer().size(), QSize(400, 320));
    // Each maximum is the workbench extent minus the visible extent: 1280 - 400 = 880 across and
    // 1280 - 320 = 960 down.
    EXPECT_EQ(m_pView->HScrollBar()->maximum(), 1280 - 400);
    EXPECT_EQ(m_pView->VScrollBar()->maximum(), 1280 - 320);
    // A fresh view is constructing, so only Run is offered.
    EXPECT_FALSE(m_pView->ConstructButton()->isEnabled());
    EXPECT_TRUE(m_pView->RunButton()->isEnabled());
    // A window larger than the workbench keeps the scroll position at 0.
    m_pView->resize(1500, 1500);
    // Here the window exceeds the workbench, so the range collapses to 0.
    EXPECT_EQ(m_pView->HScrollBar()->maximum(), 0);
    EXPECT_EQ(m_pView->HScrollBar()->value(), 0);
}

// A line step is an eighth of the visible extent and a page step seven eighths, clamped to the
// scroll range.
TEST_F(CViewTest, ScrollCodesMoveByEighthsAndSevenEighths) {
    struct SStep {
        int nCode, nThumb, nExpected;
    };
    // Horizontal: line 50, page 350, range 0..880.
    const SStep steps[] = {{CVonnView::LineDown, 0, 50},       {CVonnView::PageDown, 0, 400},
                           {CVonnView::LineUp, 0, 350},        {CVonnView::PageUp, 0, 0},
                           {CVonnView::LineUp, 0, 0},          {CVonnView::Bottom, 0, 880},
                           {CVonnView::PageDown, 0, 880},      {CVonnView::ThumbTrack, 123, 123},
                           {CVonnView::ThumbTrack, 5000, 880}, {CVonnView::ThumbTrack, -4, 0},
                           {CVonnView::ThumbPosition, 10, 0},  {CVonnView::EndScroll, 10, 0},
                           {CVonnView::Bottom, 0, 880},        {CVonnView::Top, 0, 0}};
    // Each step starts where the previous one left the bar. For example, LineDown gives 50,
    // PageDown gives 50 + 350 = 400, and LineUp gives 350. ThumbTrack clamps 5000 to 880 and -4 to
    // 0, while ThumbPosition and EndScroll leave the value as it was.
    for (const SStep& s : steps) {
        m_pView->OnScroll(Qt::Horizontal, s.nCode, s.nThumb);
        EXPECT_EQ(m_pView->HScrollBar()->value(), s.nExpected) << "code " << s.nCode;
    }
    // Vertical: line 40, page 280.
    m_pView->OnScroll(Qt::Vertical, CVonnView::PageDown, 0);
    m_pView->OnScroll(Qt::Vertical, CVonnView::LineDown, 0);
    EXPECT_EQ(m_pView->VScrollBar()->value(), 320);
    // The outline layer follows the same scroll position.
    EXPECT_EQ(m_pView->m_pOutlines->ScrollPosition(), QPoint(0, 320));
    // The bar's own arrow does the same as the code.
    m_pView->VScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The bar's own single step is also 40: 320 + 40 = 360.
    EXPECT_EQ(m_pView->VScrollBar()->value(), 360);
}

TEST_F(CViewTest, WorkbenchSizeMessagesComeInTheirOrder) {
    // Each showing of the dialog takes entries from the script until one is accepted.
    std::vector<std::pair<QString, QString>> script = {
        {"abc", "2000"}, {"0", "2000"}, {"32761", "2000"}, {"100", "100"}, // height too small
        {"500", "100"},                                                    // then the width
        {"500", "400"}};                                                   // equal: accepted
    size_t nNext = 0;
    std::vector<QString> shownHeights;
    // The hook stands in for the modal run. It records what the fields hold when the dialog
    // appears, then feeds script entries until SaveValues accepts one.
    m_pView->m_pfnRunSizeDialog = [&](CWorkbenchSizeDlg& dlg) {
        shownHeights.push_back(dlg.HeightEdit()->text() + QLatin1Char('x') +
                               dlg.WidthEdit()->text());
        while (nNext < script.size()) {
            dlg.HeightEdit()->setText(script[nNext].first);
            dlg.WidthEdit()->setText(script[nNext].second);
            ++nNext;
            if (dlg.SaveValues())
                return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    // One command may show the dialog several times, because the view shows it again whenever the
    // accepted size is smaller than the window.
    m_pView->OnCommand(Cmd::WorkbenchSize);
    EXPECT_EQ(m_messages, (QStringList{"Please enter a positive integer.",
                                       "Please enter an integer between 1 and 32760.",
                                       "Please enter an integer between 1 and 32760.",
                                       "WorkBench height should be larger than window",
                                       "WorkBench width should be larger than window"}));
    // "abc", "0" and "32761" fail SaveValues. "100x100" passes SaveValues, but the view shows it
    // again with the height raised to the 320 of the window. "500x100" then comes back with the
    // width raised to 400, and "500x400" is kept.
    EXPECT_EQ(shownHeights, (std::vector<QString>{"1280x1280", "320x100", "500x400"}));
    EXPECT_EQ(m_pDoc->m_nBenchHeight, 500);
    EXPECT_EQ(m_pDoc->m_nBenchWidth, 400);
    // Changing the workbench size does not mark the document modified.
    EXPECT_FALSE(m_pDoc->IsModified());
    // The new ranges are 500 - 320 = 180 and 400 - 400 = 0.
    EXPECT_EQ(m_pView->VScrollBar()->maximum(), 180);
    EXPECT_EQ(m_pView->HScrollBar()->maximum(), 0);

    // Cancel stores nothing.
    m_messages.clear();
    // Text typed before a rejection is discarded, and no message is shown.
    m_pView->m_pfnRunSizeDialog = [](CWorkbenchSizeDlg& dlg) {
        dlg.HeightEdit()->setText(QStringLiteral("9000"));
        return int(QDialog::Rejected);
    };
    m_pView->OnCommand(Cmd::WorkbenchSize);
    EXPECT_EQ(m_pDoc->m_nBenchHeight, 500);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(CViewTest, PaintsComponentsWiresTextsAndOutlinesWhereTheyLie) {
    kest::test::BuildDemoCircuit(*m_pDoc);
    // The outline is drawn in red: its left edge on x = 119 and its bottom edge on y = 135.
    m_pView->m_pOutlines->Add(CRect(119, 99, 156, 136)); // the resistor's outline
    QImage shot = m_pView->grab().toImage();
    // The grab includes the scroll bars, hence 416 x 336 rather than the 400 x 320 visible area.
    ASSERT_EQ(shot.size(), QSize(416, 336));
    const QRgb grey = qRgb(192, 192, 192);
    EXPECT_EQ(shot.pixel(390, 300), grey);
    EXPECT_EQ(shot.pixel(408, 328), grey);            // the square between the scroll bars
    EXPECT_TRUE(IsDark(shot.pixel(97, 117)));         // wire battery -> resistor
    EXPECT_TRUE(IsDark(shot.pixel(340, 180)));        // the bent wire's vertical run
    EXPECT_TRUE(IsDark(shot.pixel(20, 200)));         // the return wire's bend
    EXPECT_EQ(shot.pixel(119, 110), qRgb(255, 0, 0)); // outline's left edge
    EXPECT_EQ(shot.pixel(130, 135), qRgb(255, 0, 0)); // outline's bottom edge (bottom - 1)
    // More than 20 dark pixels inside the 35 x 35 square at (40, 100) shows the battery picture
    // was drawn there.
    int nBatteryDark = 0;
    for (int y = 100; y < 135; ++y)
        for (int x = 40; x < 75; ++x)
            nBatteryDark += IsDark(shot.pixel(x, y));
    EXPECT_GT(nBatteryDark, 20);
    const CText* pText = *m_pDoc->m_pTexts->begin();
    // Normalized orders the corners so the loop bounds run from smaller to larger.
    const CRect rc = pText->m_rect.Normalized();
    int nTextDark = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            nTextDark += IsDark(shot.pixel(x, y));
    EXPECT_GT(nTextDark, 20);

    // Scrolled by (10, 20) everything moves up and left by as much.
    m_pView->OnScroll(Qt::Horizontal, CVonnView::ThumbTrack, 10);
    m_pView->OnScroll(Qt::Vertical, CVonnView::ThumbTrack, 20);
    shot = m_pView->grab().toImage();
    EXPECT_TRUE(IsDark(shot.pixel(87, 97)));
    EXPECT_TRUE(IsDark(shot.pixel(330, 160)));
    EXPECT_EQ(shot.pixel(109, 90), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(408, 328), grey);
}

TEST_F(CViewTest, SaveUndoKeepsTheCircuitAsAFileImage) {
    kest::test::BuildDemoCircuit(*m_pDoc);
    EXPECT_FALSE(m_pView->m_undo.IsAvailable());
    // SaveUndo stores the document's file image, and a later call replaces it, as the changed
    // bench width shows.
    m_pView->SaveUndo();
    EXPECT_TRUE(m_pView->m_undo.IsAvailable());
    EXPECT_EQ(m_pView->m_undo.Bytes(), m_pDoc->SaveToBytes());
    m_pDoc->m_nBenchWidth = 999;
    m_pView->SaveUndo();
    EXPECT_EQ(m_pView->m_undo.Bytes(), m_pDoc->SaveToBytes());
}

TEST_F(CViewTest, RunAndConstructSwitchTheButtons) {
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::Run));
    EXPECT_FALSE(m_pView->IsCommandEnabled(Cmd::Construct));
    EXPECT_TRUE(m_pView->IsCommandEnabled(Cmd::Print));
    m_pView->RunButton()->click();
    EXPECT_TRUE(m_pView->IsRunning());
    EXPECT_TRUE(m_pView->ConstructButton()->isEnabled());
    EXPECT_TRUE(m_pView->RunButton()->isChecked());
    m_pView->ConstructButton()->click();
    EXPECT_FALSE(m_pView->IsRunning());
    EXPECT_FALSE(m_pView->ConstructButton()->isEnabled());
    // A destroyed running view leaves no running view behind.
    m_pView->OnRun();
    m_pView.reset();
    EXPECT_EQ(ViewList().m_pRunningView, nullptr);
}

TEST_F(CViewTest, RunPlaysTheCircuitBackAndConstructEndsIt) {
    QString strError;
    ASSERT_TRUE(m_pDoc->OnOpenDocument(kest::test::BinPath(QStringLiteral("examples/lamps.kst")),
                                       &strError));
    // The option is passed to the engine for this run.
    m_pDoc->m_engineOptions = {QStringLiteral("--fast")};
    int nRedraws = 0;
    QObject::connect(m_pDoc.get(), &CVonnDoc::ComponentChanged, [&] { ++nRedraws; });
    m_pView->RunButton()->click();
    ASSERT_TRUE(m_pDoc->IsRunning());
    QElapsedTimer timer;
    timer.start();
    // Events are pumped in 50 ms slices for up to 20 s. On timeout the loop just ends and the next
    // expectation fails.
    while (m_pDoc->m_nResultSteps < 5 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(m_pDoc->m_nResultSteps, 5);
    EXPECT_GT(nRedraws, 0); // a lamp lit and one burnt out
    m_pView->ConstructButton()->click();
    EXPECT_FALSE(m_pDoc->IsRunning());
    // Once Construct ends the run, every component of type 3 must hold 0.1f in m_fValue[2].
    for (const CComponent* pComp : *m_pDoc->m_pComponents)
        if (pComp->m_nType == 3) {
            EXPECT_EQ(pComp->m_fValue[2], 0.1f);
        }
}

namespace {

// Counts the paints a widget receives.
class CPaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        // Adds one per Paint event. Returning false lets the widget still handle every event.
        m_nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
    int m_nPaints = 0;
};

bool WaitForSteps(const CVonnDoc& doc, int nSteps) {
    QElapsedTimer timer;
    timer.start();
    // Waits up to 30 s and returns whether the count was reached, so callers can ASSERT on it.
    while (doc.m_nResultSteps < nSteps && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return doc.m_nResultSteps >= nSteps;
}

// Lets the pending playback paint happen.
void SettlePaints() {
    QElapsedTimer timer;
    timer.start();
    // Pumps all events for a fixed 100 ms, not until the queue is empty, so paints that playback
    // posted late still arrive.
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST_F(CViewTest, SpeedControlAndSimulatedTimeSitBesideTheButtonsWhileRunning) {
    QString strError;
    ASSERT_TRUE(m_pDoc->OnOpenDocument(kest::test::BinPath(QStringLiteral("examples/divider.kst")),
                                       &strError));
    // While constructing, the speed box is hidden but already holds the default pace, which the
    // document shares.
    EXPECT_TRUE(m_pView->SpeedBox()->isHidden());
    EXPECT_EQ(m_pView->SpeedBox()->currentData().toInt(), CVonnView::kDefaultPace);
    EXPECT_EQ(m_pDoc->Pace(), CVonnView::kDefaultPace);

    m_pView->RunButton()->click();
    ASSERT_TRUE(m_pDoc->IsRunning());
    EXPECT_FALSE(m_pView->SpeedBox()->isHidden());
    EXPECT_FALSE(m_pView->TimeLabel()->isHidden());
    // While running, the speed box sits right after the tool bar, the time label follows it, and
    // the horizontal scroll bar is pushed further right.
    EXPECT_EQ(m_pView->SpeedBox()->x(), CVonnView::kToolBarWidth);
    EXPECT_EQ(m_pView->TimeLabel()->x(), m_pView->SpeedBox()->geometry().right() + 1);
    EXPECT_GT(m_pView->HScrollBar()->x(), m_pView->TimeLabel()->geometry().right());
    EXPECT_EQ(EngineRunner().Pace(), CVonnView::kDefaultPace);

    // Chosen while running: the pacer has it at once.
    m_pView->SpeedBox()->setCurrentIndex(
        m_pView->SpeedBox()->findText(QStringLiteral("Real time")));
    EXPECT_EQ(m_pDoc->Pace(), CVonnView::kRealTimePace);
    EXPECT_EQ(EngineRunner().Pace(), CVonnView::kRealTimePace);
    ASSERT_TRUE(WaitForSteps(*m_pDoc, 50));
    // Terminate ends the engine, and SettlePaints lets the last step's frame be painted before the
    // label is read.
    EngineRunner().Terminate(); // the last step shows, after a frame at most
    SettlePaints();
    // The label shows the simulated time with four decimals.
    EXPECT_EQ(m_pView->TimeLabel()->text(),
              QStringLiteral("t = %1 s").arg(double(m_pDoc->m_fSimulatedTime), 0, 'f', 4));
    EXPECT_GT(m_pDoc->m_fSimulatedTime, 0.0f);

    m_pView->ConstructButton()->click();
    EXPECT_TRUE(m_pView->SpeedBox()->isHidden());
    EXPECT_EQ(m_pView->HScrollBar()->x(), CVonnView::kToolBarWidth);
    // The choice stays with the window for its next run.
    EXPECT_EQ(m_pDoc->Pace(), CVonnView::kRealTimePace);
}

TEST_F(CViewTest, CoalescedPaintsApplyEveryStepAndEndOnThePictureOfTheDefaultPace) {
    // A voltmeter on the transformer's 50 Hz secondary reads something new at every step.
    constexpr int kSteps = 60;
    struct SRun {
        QImage screen;  // what the paints left on the screen
        QImage redrawn; // the whole view drawn afresh
        int nPaints = 0;
        int nReadings = 0;
        float fReading = 0;
    };
    // Plays the transformer example at one pace and returns what the screen showed, a fresh
    // rendering, and the counts of paints and readings.
    auto run = [&](int nPace) {
        SRun r;
        QString strError;
        EXPECT_TRUE(m_pDoc->OnOpenDocument(
            kest::test::BinPath(QStringLiteral("examples/transformer.kst")), &strError));
        // The document is reused for both runs, so the counter restarts at zero before each one.
        m_pDoc->m_nResultSteps = 0;
        m_pView->SetPace(nPace);
        CPaintCounter counter;
        m_pView->installEventFilter(&counter);
        // The handle lets the connection be dropped before run returns, since the lambda captures
        // r and the counter by reference.
        const QMetaObject::Connection connection =
            QObject::connect(m_pDoc.get(), &CVonnDoc::ReadingsChanged, [&] {
                ++r.nReadings;
                if (m_pDoc->m_nResultSteps >= kSteps)
                    EngineRunner().Terminate(); // exactly kSteps, as the engine is one ahead
            });
        m_pView->RunButton()->click();
        EXPECT_TRUE(WaitForSteps(*m_pDoc, kSteps));
        SettlePaints();
        m_pView->removeEventFilter(&counter);
        r.nPaints = counter.m_nPaints;
        // The workbench without the bottom row, where the speed control differs.
        const QRect area = m_pView->GetVisibleRect().adjusted(0, 0, 0, -CVonnView::kToolBarHeight);
        // grabWindow reads what is actually on screen, while grab renders the widget anew. Equal
        // images mean the coalesced paints left nothing stale.
        r.screen = m_pView->screen()->grabWindow(m_pView->winId()).toImage().copy(area);
        r.redrawn = m_pView->grab(area).toImage();
        // Keeps m_fValue[3] of the last voltmeter found.
        for (const CComponent* pComp : *m_pDoc->m_pComponents)
            if (pComp->m_nType == Kind::Instrument && pComp->m_nSubType == Kind::Voltmeter)
                r.fReading = pComp->m_fValue[3];
        QObject::disconnect(connection);
        m_pView->ConstructButton()->click();
        return r;
    };
    // The same circuit is played at real-time pace and at the default pace, then compared.
    const SRun fast = run(CVonnView::kRealTimePace);
    const SRun paced = run(CVonnView::kDefaultPace);
    for (const SRun* p : {&fast, &paced}) {
        EXPECT_EQ(p->nReadings, kSteps); // every step was played back
        EXPECT_LT(p->nPaints, kSteps);   // but not painted one by one
        EXPECT_EQ(p->screen.convertToFormat(QImage::Format_RGB32),
                  p->redrawn.convertToFormat(QImage::Format_RGB32));
    }
    // Both paces end on the same reading and the same picture, so pace changes only the timing.
    // The non-zero check shows the reading really moved.
    EXPECT_EQ(fast.fReading, paced.fReading);
    EXPECT_NE(fast.fReading, 0.0f);
    EXPECT_EQ(fast.screen.convertToFormat(QImage::Format_RGB32),
              paced.screen.convertToFormat(QImage::Format_RGB32));
}
