// The oscilloscope display: how samples scale, scroll and draw, and the window that shows them.
#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "ScopeState.h"
#include "ScopeWnd.h"
#include "StoredValues.h"
#include "VonnDoc.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using kest::test::Place;

namespace {

// Pixels are compared for exact equality with these colours, so a count covers only pixels drawn
// in exactly pure red or pure blue. The tests below show channel 1 drawing in kRed and channel 2
// in kBlue.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// An owner standing in for the main window, and the window factory the program installs.
class ScopeTest : public ::testing::Test {
protected:
    // The owner is shown before the factory is installed, so scope windows created during a test
    // can appear at once instead of waiting for their owner to show, as
    // WindowOpenedBeforeItsOwnerAppearsJustAfterIt shows they otherwise would. The cascade and
    // stored-rectangle tests measure window positions from this geometry.
    void SetUp() override {
        m_owner.setGeometry(100, 80, 800, 600);
        m_owner.show();
        CScopeWnd::InstallFactory(&m_owner);
    }
    // The factory is global and m_owner is destroyed with the fixture, so it is cleared here;
    // otherwise a later test would create windows under a deleted owner.
    void TearDown() override { CScopeDisplay::WindowFactory() = nullptr; }

    // Null when the oscilloscope has no display or its display is not a CScopeWnd, since
    // dynamic_cast answers null for a pointer of another type.
    static CScopeWnd* Window(const CComponent* pScope) {
        return dynamic_cast<CScopeWnd*>(pScope->m_pScope->Display());
    }
    // A placed oscilloscope with its window shown, traces reset, both channels shown.
    CComponent* ShownScope() {
        // Show makes the window visible, ResetTraces empties the samples and readings, and
        // UpdateCheckBoxes brings the channel boxes into line with the show flags, so each test
        // starts from an empty, visible window.
        CComponent* pScope = Place(m_doc, 1, 5, {100, 100});
        pScope->m_pScope->Show(true);
        pScope->m_pScope->ResetTraces();
        pScope->m_pScope->UpdateCheckBoxes();
        return pScope;
    }
    // Rows of the picture holding a pixel of that colour, and how many such pixels there are.
    static int CountPixels(const QImage& image, const QColor& color, QSet<int>* pRows = nullptr) {
        // Scans every pixel of the image, so the cost grows with width times height. Passing pRows
        // also collects each row that holds at least one match.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) {
                    ++n;
                    if (pRows)
                        pRows->insert(y);
                }
        return n;
    }

    QWidget m_owner;
    CVonnDoc m_doc;
};

} // namespace

TEST_F(ScopeTest, ConstantChannelOneWithChannelTwoUnconnectedIsAFlatLineInTheMiddle) {
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    // Clearing m_bShow2 and then calling UpdateCheckBoxes is how a test marks channel 2 as
    // unconnected; the box is then unticked and greyed.
    s.m_bShow2 = 0;
    s.UpdateCheckBoxes();
    for (int i = 0; i < 10; ++i)
        s.AddSample(0.0001f * float(i), 2.0f, kNoValue);
    // A flat signal still gets a scale with a span, here 0.0002 wide centred on 2 V, rather than a
    // top equal to its bottom.
    EXPECT_EQ(s.m_fTop, 2.0f + 0.0001f);
    EXPECT_EQ(s.m_fBottom, 2.0f - 0.0001f);
    const QImage& picture = Window(pScope)->TracePicture();
    ASSERT_EQ(picture.size(), s.TraceSize());
    // The trace area keeps 6 pixels above and below, so a value in the middle of the scale lands
    // halfway down what is left; for a height of 100 that is 44 + 6 = row 50.
    const int y = (picture.height() - 12) / 2 + 6;
    QSet<int> rows;
    EXPECT_GE(CountPixels(picture, kRed, &rows), 8);
    // Every red pixel lies on that single row, so the line is flat and drawn at no other height.
    EXPECT_EQ(rows, QSet<int>{y});
    EXPECT_EQ(picture.pixelColor(5, y), kRed);
    EXPECT_EQ(CountPixels(picture, kBlue), 0);
    EXPECT_EQ(Window(pScope)->Reading1()->text(), QStringLiteral("= 2.00 V"));
    EXPECT_EQ(Window(pScope)->Reading2()->text(), QString());
    EXPECT_FALSE(Window(pScope)->Channel2Box()->isEnabled());
    EXPECT_FALSE(Window(pScope)->Channel2Box()->isChecked());
}

TEST_F(ScopeTest, ValueOutsideTheScaleWidensItExactlyAndRedrawsEverything) {
    using EDraw = CScopeState::EDraw;
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    const struct {
        float a, b;
        EDraw draw;
        float fTop, fBottom;
    } steps[] = {
        {0.0f, 0.0f, EDraw::Nothing, 0.001f, -0.001f}, // first: stored, scale set
        {0.0005f, 0.0f, EDraw::Nothing, 0.001f, -0.001f},
        {0.0f, 0.0f, EDraw::Segment, 0.001f, -0.001f},
        {3.0f, 0.0f, EDraw::Full, 3.0f, -0.001f}, // above the top
        {1.0f, -2.0f, EDraw::Full, 3.0f, -2.0f},  // channel 2 below the bottom
        {2.5f, -1.5f, EDraw::Segment, 3.0f, -2.0f},
    };
    // Row 4 puts 3.0 above the top of 0.001, so the top becomes exactly 3.0 with no margin and
    // everything is redrawn. Row 5 does the same for the bottom with channel 2 at -2.0. Row 6
    // stays inside [-2, 3], so the scale holds and only a segment is drawn.
    float t = 0.0f;
    for (const auto& step : steps) {
        EXPECT_EQ(s.AddSample(t, step.a, step.b), step.draw) << "sample " << s.m_nSamples;
        EXPECT_EQ(s.m_fTop, step.fTop);
        EXPECT_EQ(s.m_fBottom, step.fBottom);
        t += 0.0001f;
    }
    // Only a full redraw draws the first sample's column (channel 2 on top of channel 1).
    const QImage& picture = Window(pScope)->TracePicture();
    // Both channels were 0 in the first sample, so its column holds both traces at one row. Blue
    // shows that channel 2 is drawn after channel 1.
    EXPECT_EQ(picture.pixelColor(0, s.TraceY(0.0f, picture.height())), kBlue);
}

TEST_F(ScopeTest, SampleWPlusOneIsTheFirstScrolledFrame) {
    using EDraw = CScopeState::EDraw;
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    s.m_bShow2 = 0; // channel 2 is not connected
    // W is the trace width in pixels; the window holds W + 1 samples, one for each column edge
    // from 0 to W.
    const int W = s.TraceSize().width();
    ASSERT_GT(W, 10);
    float t = 0.0f;
    auto add = [&](float v) {
        const EDraw draw = s.AddSample(t, v, kNoValue);
        t += 0.0001f;
        return draw;
    };
    add(0.0f);
    // The first sample set the scale to about ±0.001, so 1.0 widens it and forces a full redraw.
    // The alternating 0.25 and 0.75 that follow stay inside it and only add segments.
    EXPECT_EQ(add(1.0f), EDraw::Full); // widens
    for (int i = 2; i <= W; ++i)
        ASSERT_EQ(add(i % 2 ? 0.25f : 0.75f), EDraw::Segment) << "sample " << i;
    EXPECT_EQ(s.m_nSamples, W + 1);
    // Samples 0 to W fill the window. Sample W + 1 drops the oldest, the 0.0, so index 0 now holds
    // 1.0 and the count stays at W + 1.
    EXPECT_EQ(add(0.5f), EDraw::Full); // sample W + 1 scrolls
    EXPECT_EQ(s.m_nSamples, W + 1);
    EXPECT_EQ(s.m_afSamples1[0], 1.0f);
    EXPECT_EQ(s.m_afSamples1[size_t(W)], 0.5f);
    EXPECT_EQ(add(0.5f), EDraw::Full);
    // One more scroll drops 1.0, leaving sample 2 (even, so 0.75) at the left edge.
    EXPECT_EQ(s.m_afSamples1[0], 0.75f);
    // The picture moved with it: the sample now at the left edge is drawn there.
    const QImage& picture = Window(pScope)->TracePicture();
    EXPECT_EQ(picture.pixelColor(0, s.TraceY(0.75f, picture.height())), kRed);
}

TEST_F(ScopeTest, SampleCloserThanTheIntervalIsDroppedEntirely) {
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    s.AddSample(0.001f, 1.0f, 1.0f);
    s.AddSample(0.0011f, 1.2f, 1.0f);
    const float fTop = s.m_fTop;
    // Both offsets are under the 0.1 ms interval since the last kept sample at 1.1 ms. The value
    // 5.0, which would widen the scale, is ignored: count, scale, last time and reading all stay
    // as they were.
    for (float dt : {0.00005f, 0.00009f}) {
        EXPECT_EQ(s.AddSample(0.0011f + dt, 5.0f, 5.0f), CScopeState::EDraw::Nothing) << dt;
        EXPECT_EQ(s.m_nSamples, 2);
        EXPECT_EQ(s.m_fTop, fTop);
        EXPECT_EQ(s.m_fLastTime, 0.0011f);
        EXPECT_EQ(Window(pScope)->Reading1()->text(), QStringLiteral("= 1.20 V"));
    }
    // Exactly one interval after the last kept sample, this one is kept.
    s.AddSample(0.0012f, 1.5f, 1.0f);
    EXPECT_EQ(s.m_nSamples, 3);
    EXPECT_EQ(Window(pScope)->Reading1()->text(), QStringLiteral("= 1.50 V"));
}

TEST_F(ScopeTest, ReadingsUseTheChannelsRanges) {
    const struct {
        float v;
        int nRange;
        const char* pszText;
    } cases[] = {{0.15f, 1, "= 150.00 mV"}, {0.15f, 2, "= 0.15 V"},     {2e-6f, 0, "= 2.00 uV"},
                 {-5.0f, 2, "= -5.00 V"},   {-0.004f, 1, "= -4.00 mV"}, {1.0f, 7, "= 1.00 V"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatScopeReading(c.v, c.nRange), QString::fromLatin1(c.pszText));
    CComponent* pScope = ShownScope();
    // Each reading uses its own channel's range: channel 1 in millivolts, channel 2 in microvolts.
    pScope->m_pScope->m_nRange1 = 1;
    pScope->m_pScope->m_nRange2 = 0;
    pScope->m_pScope->AddSample(0, 0.15f, 0.000002f);
    EXPECT_EQ(Window(pScope)->Reading1()->text(), QStringLiteral("= 150.00 mV"));
    EXPECT_EQ(Window(pScope)->Reading2()->text(), QStringLiteral("= 2.00 uV"));
    pScope->m_pScope->ResetTraces();
    EXPECT_EQ(Window(pScope)->Reading1()->text(), QString());
    EXPECT_EQ(Window(pScope)->Reading2()->text(), QString());
    EXPECT_EQ(pScope->m_pScope->m_nSamples, 0);
}

TEST_F(ScopeTest, NewWindowsCascadeDownTheRightEdgeTenStepsPerCycle) {
    const int nCaption = m_owner.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Each pair is a display number and the number of caption heights the window sits below the
    // owner's top. The step is (n - 1) mod 10, so display 11 wraps back to 0 and display 23 gives
    // 2.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {10, 9}, {11, 0}, {23, 2}};
    for (const auto& [nDisplay, nStep] : cases) {
        CScopeState scope;
        scope.SetDisplayNumber(nDisplay);
        // Create builds the window without showing it. Its outer frame is placed 10 pixels in from
        // the owner's right frame edge, and its size is 111 by 108 dialog units.
        scope.Create();
        CScopeWnd* pWnd = dynamic_cast<CScopeWnd*>(scope.Display());
        ASSERT_NE(pWnd, nullptr);
        EXPECT_FALSE(pWnd->isVisible());
        EXPECT_EQ(pWnd->windowTitle(), QStringLiteral("Osci - %1").arg(nDisplay));
        EXPECT_EQ(scope.m_strTitle, pWnd->windowTitle());
        EXPECT_EQ(pWnd->size(), QSize(pWnd->DuToPixelsX(111), pWnd->DuToPixelsY(108)));
        const QPoint expected =
            m_owner.geometry().topLeft() +
            QPoint(m_owner.frameGeometry().width() - pWnd->frameGeometry().width() - 10,
                   nCaption * nStep);
        EXPECT_EQ(pWnd->frameGeometry().topLeft(), expected) << "display " << nDisplay;
    }
}

TEST_F(ScopeTest, SaveAndLoadKeepTheWindowAsTheUserLeftIt) {
    CComponent* pScope = Place(m_doc, 1, 5, {100, 100});
    CScopeWnd* pWnd = Window(pScope);
    pWnd->show();
    // A geometry that differs from the cascade place and the default size, so the test can see
    // that the stored rectangle and visibility win over both on load.
    pWnd->setGeometry(300, 200, 260, 230); // moved and made larger
    pScope->m_pScope->SetTitle(QStringLiteral("Input"));
    const QByteArray bytes = m_doc.SaveToBytes();

    CVonnDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes, nullptr));
    // The document holds only this oscilloscope, so the first component is the one that was saved.
    CComponent* pLoaded = *loaded.m_pComponents->begin();
    CScopeWnd* pLoadedWnd = Window(pLoaded);
    ASSERT_NE(pLoadedWnd, nullptr);
    EXPECT_TRUE(pLoadedWnd->isVisible());
    EXPECT_EQ(pLoadedWnd->geometry(), QRect(300, 200, 260, 230));
    EXPECT_EQ(pLoadedWnd->windowTitle(), QStringLiteral("Input"));

    // Hidden by the user: saved hidden, loaded hidden, in the same place.
    pLoadedWnd->hide();
    CVonnDoc again;
    ASSERT_TRUE(again.LoadFromBytes(loaded.SaveToBytes(), nullptr));
    CScopeWnd* pAgainWnd = Window(*again.m_pComponents->begin());
    EXPECT_FALSE(pAgainWnd->isVisible());
    EXPECT_EQ(pAgainWnd->geometry(), QRect(300, 200, 260, 230));
}

TEST_F(ScopeTest, StoredRectangleWithoutSizeOrOffEveryScreenKeepsTheCascadePlace) {
    const struct {
        CRect rect;
        bool bKeepsSize;
    } cases[] = {{CRect(0, 0, 0, 0), false}, {CRect(50000, 40000, 50300, 40250), true}};
    for (const auto& c : cases) {
        CScopeState scope;
        scope.SetDisplayNumber(3);
        scope.m_rectWindow = c.rect;
        scope.m_bVisible = 1;
        scope.OpenFromBlock();
        const auto* pWnd = dynamic_cast<CScopeWnd*>(scope.Display());
        ASSERT_NE(pWnd, nullptr);
        EXPECT_TRUE(pWnd->isVisible());
        // Down the owner's right edge, where a new window goes.
        EXPECT_GT(pWnd->x(), m_owner.geometry().center().x());
        EXPECT_TRUE(m_owner.geometry().contains(pWnd->geometry().topLeft()));
        EXPECT_EQ(pWnd->size(), c.bKeepsSize ? QSize(300, 250) : pWnd->minimumSize());
    }
}

TEST_F(ScopeTest, WindowOpenedBeforeItsOwnerAppearsJustAfterIt) {
    // A circuit named on the command line opens before the main window shows; a window shown
    // before its owner would be stacked below it.
    QWidget owner;
    owner.setGeometry(0, 0, 800, 600);
    CScopeWnd::InstallFactory(&owner);
    CScopeState scope;
    scope.m_bVisible = 1;
    // The owner is not yet shown, so the window stays hidden and waits. Processing events after
    // owner.show() lets the deferred show run.
    scope.OpenFromBlock();
    auto* pWnd = dynamic_cast<CScopeWnd*>(scope.Display());
    ASSERT_NE(pWnd, nullptr);
    EXPECT_FALSE(pWnd->isVisible());
    // IsVisible reports the stored intent, not the widget's state.
    EXPECT_TRUE(scope.IsVisible()); // takes samples and is saved as visible meanwhile
    owner.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pWnd->isVisible());
    scope.Show(false);
    EXPECT_FALSE(scope.IsVisible());
}

TEST_F(ScopeTest, WindowGoesWithItsComponent) {
    CComponent* pScope = Place(m_doc, 1, 5, {100, 100});
    // QPointer turns null when its widget is deleted, so each check below proves the window was
    // destroyed and not merely hidden.
    QPointer<QWidget> pWnd = Window(pScope);
    m_doc.m_pComponents->RemoveAndDelete(pScope); // Delete
    EXPECT_TRUE(pWnd.isNull());

    pScope = Place(m_doc, 1, 5, {100, 100});
    const QByteArray snapshot = m_doc.SaveToBytes();
    pWnd = Window(pScope);
    // Loading replaces the component list, so the old component and its window are deleted even
    // though the new document holds an equal oscilloscope.
    ASSERT_TRUE(m_doc.LoadFromBytes(snapshot, nullptr)); // Undo and loading replace the lists
    EXPECT_TRUE(pWnd.isNull());
    pWnd = Window(*m_doc.m_pComponents->begin());
    m_doc.DeleteContents(); // closing the circuit
    EXPECT_TRUE(pWnd.isNull());

    // An owner that closes first takes its windows along; the oscilloscope forgets its own.
    auto* pOwner = new QWidget;
    CScopeWnd::InstallFactory(pOwner);
    pScope = Place(m_doc, 1, 5, {100, 100});
    ASSERT_NE(pScope->m_pScope->Display(), nullptr);
    delete pOwner;
    // Deleting the owner deletes its child windows, and the state then reports no display rather
    // than keeping a pointer to a deleted window.
    EXPECT_EQ(pScope->m_pScope->Display(), nullptr);
    m_doc.DeleteContents();
}

TEST_F(ScopeTest, TickingAChannelHidesAndShowsItsTraceAtOnce) {
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    CScopeWnd* pWnd = Window(pScope);
    for (int i = 0; i < 20; ++i)
        s.AddSample(0.0001f * float(i), i % 2 ? 1.0f : 0.5f, -1.0f);
    ASSERT_GT(CountPixels(pWnd->TracePicture(), kRed), 0);
    ASSERT_GT(CountPixels(pWnd->TracePicture(), kBlue), 0);
    QCheckBox* pBox = pWnd->Channel1Box();
    auto click = [&] {
        // The click goes 8 pixels into the box, onto its indicator, through the window handle.
        // That needs the window exposed first, hence the wait before the first click.
        QTest::mouseClick(pWnd->windowHandle(), Qt::LeftButton, {},
                          pBox->mapTo(pWnd, QPoint(8, pBox->height() / 2)));
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWnd));
    click();
    EXPECT_EQ(s.m_bShow1, 0);
    EXPECT_EQ(s.m_bShow2, 1);
    EXPECT_EQ(CountPixels(pWnd->TracePicture(), kRed), 0);
    EXPECT_GT(CountPixels(pWnd->TracePicture(), kBlue), 0);
    // Samples taken while it is hidden come back with it.
    s.AddSample(0.0021f, 3.0f, -1.0f);
    click();
    EXPECT_EQ(s.m_bShow1, 1);
    EXPECT_EQ(pWnd->TracePicture().pixelColor(20, s.TraceY(3.0f, pWnd->TracePicture().height())),
              kRed);
    // An unconnected channel is unticked and greyed for the run.
    s.m_bShow2 = 0;
    s.UpdateCheckBoxes();
    EXPECT_TRUE(pWnd->Channel1Box()->isChecked());
    EXPECT_TRUE(pWnd->Channel1Box()->isEnabled());
    EXPECT_FALSE(pWnd->Channel2Box()->isChecked());
    EXPECT_FALSE(pWnd->Channel2Box()->isEnabled());
}

TEST_F(ScopeTest, ResizedWindowGrowsItsTraceAreaUpToTheSamplesItCanHold) {
    CComponent* pScope = ShownScope();
    CScopeState& s = *pScope->m_pScope;
    CScopeWnd* pWnd = Window(pScope);
    const QSize before = s.TraceSize();
    pWnd->resize(pWnd->width() + 100, pWnd->height() + 50);
    // The trace area grows by exactly as much as the window does, and the picture is resized to
    // match.
    EXPECT_EQ(s.TraceSize(), before + QSize(100, 50));
    EXPECT_EQ(pWnd->TracePicture().size(), s.TraceSize());
    pWnd->resize(5000, pWnd->height());
    EXPECT_EQ(s.TraceSize().width(), CScopeState::kMaxTraceWidth);
    // Values cycle from 0 to 6. More samples are added than the widest window holds, so the count
    // stops at kMaxTraceWidth + 1.
    for (int i = 0; i < 1200; ++i)
        s.AddSample(0.0001f * float(i), float(i % 7), kNoValue);
    EXPECT_EQ(s.m_nSamples, CScopeState::kMaxTraceWidth + 1);
    // Narrower again: the newest samples stay in view.
    pWnd->resize(pWnd->minimumWidth(), pWnd->height());
    const int W = s.TraceSize().width();
    EXPECT_EQ(s.m_nSamples, W + 1);
    // The newest sample, 1199 mod 7 = 2, stays at the right edge after narrowing. The next sample
    // at 0.2 s scrolls in the same way and keeps the count at W + 1.
    EXPECT_EQ(s.m_afSamples1[size_t(W)], float(1199 % 7));
    s.AddSample(0.2f, 2.0f, kNoValue);
    EXPECT_EQ(s.m_nSamples, W + 1);
    EXPECT_EQ(s.m_afSamples1[size_t(W)], 2.0f);
}
