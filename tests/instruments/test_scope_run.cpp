// An oscilloscope window on a real run through the engine.
#include "CircuitBuilder.h"
#include "Component.h"
#include "EngineProtocol.h"
#include "EngineRunner.h"
#include "ProgramState.h"
#include "ScopeState.h"
#include "ScopeWnd.h"
#include "VonnDoc.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A resistive circuit has no dynamics, so ngspice meets the source at its own time points;
// the engine interpolates linearly onto the 0.1 ms grid, which can miss a 50 Hz sine of 1 V
// by up to a few millivolts where ngspice takes longer steps.
constexpr double kSineVolts = 0.01;
constexpr double kStepSeconds = 0.0001;

// Plays nSteps result steps of the document's run in the engine's fast mode.
void RunSteps(CVonnDoc& doc, int nSteps) {
    doc.m_engineOptions = {QLatin1String(CEngineProtocol::kFastOption)};
    QObject::connect(&doc, &CVonnDoc::ReadingsChanged, &doc, [&doc, nSteps] {
        if (doc.m_nResultSteps >= nSteps)
            EngineRunner().Terminate();
    });
    ASSERT_TRUE(doc.StartSimulation());
    QElapsedTimer timer;
    timer.start();
    while (doc.m_nResultSteps < nSteps && EngineRunner().IsRunning() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EngineRunner().Terminate();
}

} // namespace

TEST(ScopeRun, SineAcrossAResistorIsDrawnInRedWithChannelTwoGreyed) {
    ASSERT_TRUE(ProgramState().InitProgramFolder());
    ASSERT_TRUE(QFile::exists(ProgramState().ProgramFile(QStringLiteral("engine"))));
    QWidget owner;
    owner.setGeometry(0, 0, 1000, 700);
    owner.show();
    CScopeWnd::InstallFactory(&owner);
    {
        kest::test::CCircuitBuilder c;
        CVonnDoc& doc = c.m_doc;
        CComponent* pSine = c.Add(10, 1, {1.0f, 50}); // 1 V peak, 50 Hz
        CComponent* pR = c.Add(3, 1, {1000});
        CComponent* pScope = c.Add(1, 5);
        CComponent* pHidden = c.Add(1, 5);
        pScope->CreateScope();
        pHidden->CreateScope();
        c.Join({{pSine, 0}, {pR, 0}, {pScope, 0}, {pHidden, 0}});
        c.Join({{pSine, 1}, {pR, 1}, {pScope, 1}, {pHidden, 1}});
        CScopeState& s = *pScope->m_pScope;
        s.Show(true);
        auto* pWnd = dynamic_cast<CScopeWnd*>(s.Display());
        ASSERT_NE(pWnd, nullptr);

        RunSteps(doc, 400); // two periods
        ASSERT_GE(doc.m_nResultSteps, 400);
        const int W = s.TraceSize().width();
        ASSERT_LT(W, 400);
        EXPECT_EQ(s.m_nSamples, W + 1); // scrolling
        for (int i = 0; i <= W; ++i) {
            const double t = double(s.m_fLastTime) - (W - i) * kStepSeconds;
            EXPECT_NEAR(s.m_afSamples1[size_t(i)], std::sin(2 * std::numbers::pi * 50 * t),
                        kSineVolts)
                << "sample " << i << " at " << t << " s";
        }
        EXPECT_EQ(pHidden->m_pScope->m_nSamples, 0); // a hidden window takes no samples

        // Channel 1 is a red sine from the top of the area to its bottom; channel 2 is not
        // connected, so it is unticked, greyed and not drawn.
        const QImage& picture = pWnd->TracePicture();
        int nTop = picture.height(), nBottom = -1, nBlue = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c == QColor(255, 0, 0)) {
                    nTop = std::min(nTop, y);
                    nBottom = std::max(nBottom, y);
                }
                nBlue += c == QColor(0, 0, 255);
            }
        EXPECT_LE(nTop, 7);
        EXPECT_GE(nBottom, picture.height() - 8);
        EXPECT_EQ(nBlue, 0);
        EXPECT_FALSE(pWnd->Channel2Box()->isChecked());
        EXPECT_FALSE(pWnd->Channel2Box()->isEnabled());
        EXPECT_TRUE(pWnd->Channel1Box()->isChecked());
        EXPECT_EQ(pWnd->Reading1()->text(), FormatScopeReading(s.m_afSamples1[size_t(W)], 2));
        EXPECT_EQ(pWnd->Reading2()->text(), QString());

        // Construct clears the traces.
        doc.StopSimulation();
        EXPECT_EQ(s.m_nSamples, 0);
        EXPECT_EQ(pWnd->Reading1()->text(), QString());
    }
    CScopeDisplay::WindowFactory() = nullptr;
}
