// One oscilloscope sample in the scrolling state, where every sample redraws the whole trace
// area through the memory image: run as QT_QPA_PLATFORM=offscreen build/bin/bench_instruments
#include "ScopeState.h"
#include "ScopeWnd.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// range(0): 0 draws the memory image only (the window is painted later, once per frame),
// 1 also paints the trace area on the window at once.
void BM_AddSampleScrolling(benchmark::State& state) {
    QWidget owner;
    owner.show();
    CScopeState scope;
    CScopeDisplay::WindowFactory() = [&owner](CScopeState* pState) {
        return std::unique_ptr<CScopeDisplay>(new CScopeWnd(pState, &owner));
    };
    scope.Create();
    auto* pWnd = dynamic_cast<CScopeWnd*>(scope.Display());
    pWnd->resize(pWnd->maximumWidth(), pWnd->height());
    scope.Show(true);
    QApplication::processEvents();
    const int W = scope.TraceSize().width();
    float t = 0.0f;
    auto add = [&] {
        const float a = std::sin(t * 314.159f);
        scope.AddSample(t, a, -0.5f * a);
        t += 0.0001f;
    };
    for (int i = 0; i <= W; ++i)
        add();
    const bool bPaint = state.range(0) != 0;
    for (auto _ : state) {
        add();
        if (bPaint)
            pWnd->TraceArea()->repaint();
        benchmark::DoNotOptimize(pWnd->TracePicture().constBits());
    }
    state.counters["trace_width"] = W;
    state.counters["trace_height"] = scope.TraceSize().height();
    CScopeDisplay::WindowFactory() = nullptr;
}
BENCHMARK(BM_AddSampleScrolling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
