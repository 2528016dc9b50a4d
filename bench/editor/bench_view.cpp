// A full repaint of the visible area of a workbench holding 5,000 components and their
// wires, and a running circuit played back in a real view at the real-time speed:
// run as QT_QPA_PLATFORM=offscreen build/bin/bench_editor
#include "CircuitBuilder.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// range(1): 0 spreads the components over a large workbench (a few hundred in view), 1 packs
// all of them, overlapping, into the visible area.
void BM_FullRepaint(benchmark::State& state) {
    CVonnDoc doc;
    doc.OnNewDocument();
    if (state.range(1))
        kest::test::BuildGridCircuit(doc, int(state.range(0)), 16, 78);
    else
        kest::test::BuildGridCircuit(doc, int(state.range(0)));
    CVonnView view(&doc);
    view.resize(1280 + ProgramState().m_nVScrollWidth, 1024 + ProgramState().m_nHScrollHeight);
    view.show();
    view.OnInitialUpdate();
    QApplication::processEvents();
    const QRect visible = view.GetVisibleRect();
    for (auto _ : state) {
        view.ComposeBackBuffer(visible);
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
    }
    state.counters["components"] = double(state.range(0));
}
BENCHMARK(BM_FullRepaint)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

// The same through the widget's own paint: compose and copy to the window.
void BM_WidgetRepaint(benchmark::State& state) {
    CVonnDoc doc;
    doc.OnNewDocument();
    kest::test::BuildGridCircuit(doc, int(state.range(0)));
    CVonnView view(&doc);
    view.resize(1280 + ProgramState().m_nVScrollWidth, 1024 + ProgramState().m_nHScrollHeight);
    view.show();
    view.OnInitialUpdate();
    QApplication::processEvents();
    for (auto _ : state)
        view.repaint(view.GetVisibleRect());
}
BENCHMARK(BM_WidgetRepaint)->Arg(5000)->Unit(benchmark::kMillisecond);

// Counts the paints a widget receives.
class CPaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        m_nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
    long long m_nPaints = 0;
};

// Result steps played back and paints per second of wall time, with the run at the
// real-time speed (10,000 steps a second): view_paints_per_s counts the workbench's paints
// (only what changed is painted, so a circuit at rest paints nothing), window_paints_per_s
// adds the simulated time beside the speed control, which changes at every frame. range(0) = 0: the
// lamp example (worked example 1 with an ammeter); n > 0: a battery with n/2 ammeters and n/2
// resistors in series, all in view on a workbench of n components. Timed from the first step, for
// two seconds.
void BM_RealTimePlayback(benchmark::State& state) {
    constexpr qint64 kWindowMs = 2000;
    CVonnDoc doc;
    doc.OnNewDocument();
    if (state.range(0) == 0) {
        QString strError;
        doc.OnOpenDocument(ProgramState().ProgramFile(QStringLiteral("examples/lamp.kst")),
                           &strError);
    } else {
        kest::test::BuildSeriesMeters(doc, int(state.range(0) / 2), 16, 78);
    }
    CVonnView view(&doc);
    view.resize(1280 + ProgramState().m_nVScrollWidth, 1024 + ProgramState().m_nHScrollHeight);
    view.show();
    view.OnInitialUpdate();
    QApplication::processEvents();
    view.SetPace(CVonnView::kRealTimePace);
    CPaintCounter counter;
    CPaintCounter labelCounter;
    view.installEventFilter(&counter);
    view.TimeLabel()->installEventFilter(&labelCounter);
    for (auto _ : state) {
        view.OnRun();
        QElapsedTimer timer;
        timer.start();
        while (doc.m_nResultSteps == 0 && timer.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const int nSteps = doc.m_nResultSteps;
        const long long nPaints = counter.m_nPaints;
        const long long nLabelPaints = labelCounter.m_nPaints;
        timer.start();
        while (timer.elapsed() < kWindowMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double fSeconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(fSeconds);
        state.counters["steps_per_s"] = double(doc.m_nResultSteps - nSteps) / fSeconds;
        state.counters["view_paints_per_s"] = double(counter.m_nPaints - nPaints) / fSeconds;
        state.counters["window_paints_per_s"] =
            double(counter.m_nPaints - nPaints + labelCounter.m_nPaints - nLabelPaints) / fSeconds;
        view.OnConstruct();
        doc.m_nResultSteps = 0;
    }
    state.counters["components"] = double(doc.m_pComponents->GetCount());
}
BENCHMARK(BM_RealTimePlayback)
    ->Arg(0)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    ProgramState().SetProgramFolderFromExecutable(args.first());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
