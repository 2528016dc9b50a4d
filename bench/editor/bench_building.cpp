// Building on a large circuit: 10,000 components in a grid with a wire between neighbours,
// in a view of 1280 x 1024 visible pixels. Every figure goes through the view's own window,
// as the mouse and the keys do, and includes the repaint that follows.
#include "CircuitBuilder.h"
#include "Component.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "VonnDoc.h"
#include "VonnView.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kComponents = 10000;
// The grid's first 20 rows: 1,000 components from (20, 20) to (2995, 1195), wider and
// higher than the visible area.
constexpr int kSelectedRows = 20;

class CBench {
public:
    CBench() {
        m_doc.OnNewDocument();
        kest::test::BuildGridCircuit(m_doc, kComponents);
        m_pView = std::make_unique<CVonnView>(&m_doc);
        m_pView->resize(1280 + ProgramState().m_nVScrollWidth,
                        1024 + ProgramState().m_nHScrollHeight);
        m_pView->show();
        m_pView->OnInitialUpdate();
        m_pView->activateWindow();
        m_pView->setFocus();
        (void)QTest::qWaitForWindowExposed(m_pView.get());
        QApplication::processEvents();
    }
    ~CBench() {
        m_pView.reset();
        QApplication::processEvents();
    }
    QWindow* Window() const { return m_pView->windowHandle(); }
    // Selects the first rows of the grid with a rubber band from empty ground at (5, 5) to
    // the far right of the last row, scrolled into view.
    void SelectRows(int nRows) {
        const int nBottom = 20 + (nRows - 1) * 60 + 20;
        m_pView->UpdateScrollRanges(0, 0);
        QTest::mousePress(Window(), Qt::LeftButton, {}, {5, 5});
        QTest::mouseMove(Window(), {600, 600});
        m_pView->UpdateScrollRanges(m_doc.m_nBenchWidth - 1280, nBottom - 1000);
        QTest::mouseMove(Window(), {1270, 1000});
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, {1270, 1000});
        m_pView->UpdateScrollRanges(0, 0);
        QApplication::processEvents();
    }

    CVonnDoc m_doc;
    std::unique_ptr<CVonnView> m_pView;
};

// Each mouse move of a drag of 1,000 selected components: the outlines follow and the view
// is repainted.
void BM_DragSelectionMove(benchmark::State& state) {
    CBench b;
    b.SelectRows(kSelectedRows);
    state.counters["selected"] = double(b.m_doc.m_pComponents->CountSelected(true));
    const QPoint start(37, 25); // the body of the component at (20, 20)
    QTest::mousePress(b.Window(), Qt::LeftButton, {}, start);
    int i = 0;
    for (auto _ : state) {
        QTest::mouseMove(b.Window(), start + QPoint(10 + (i & 1) * 7, 5 + (i & 1) * 3));
        ++i;
    }
    QTest::mouseRelease(b.Window(), Qt::LeftButton, {}, start);
}
BENCHMARK(BM_DragSelectionMove)->Unit(benchmark::kMillisecond);

// The release that applies a drag of 1,000 components: the undo snapshot, the components,
// their wires, and the repaint.
void BM_DragSelectionRelease(benchmark::State& state) {
    CBench b;
    b.SelectRows(kSelectedRows);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back and forth, so that the selection stays where it started.
        const QPoint from(37 + (i & 1) * 6, 25);
        const QPoint to(37 + ((i + 1) & 1) * 6, 25);
        QTest::mousePress(b.Window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(b.Window(), to);
        state.ResumeTiming();
        QTest::mouseRelease(b.Window(), Qt::LeftButton, {}, to);
        b.m_pView->repaint(b.m_pView->GetVisibleRect());
        ++i;
    }
}
BENCHMARK(BM_DragSelectionRelease)->Unit(benchmark::kMillisecond);

// Each mouse move of a rubber band that spans the whole visible part of the circuit.
void BM_RubberBandMove(benchmark::State& state) {
    CBench b;
    QTest::mousePress(b.Window(), Qt::LeftButton, {}, {5, 5});
    int i = 0;
    for (auto _ : state) {
        QTest::mouseMove(b.Window(), QPoint(1270 - (i & 1) * 9, 1010 - (i & 1) * 7));
        ++i;
    }
    QTest::mouseRelease(b.Window(), Qt::LeftButton, {}, {1270, 1010});
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMillisecond);

// The release of a rubber band that selects every component and wire of the circuit.
void BM_RubberBandSelectAll(benchmark::State& state) {
    CBench b;
    for (auto _ : state)
        b.SelectRows(kComponents / 50 + 1);
    state.counters["selected"] = double(b.m_doc.m_pComponents->CountSelected(true));
}
BENCHMARK(BM_RubberBandSelectAll)->Unit(benchmark::kMillisecond);

// An arrow key with 1,000 components selected: the undo snapshot, the move and the repaint.
void BM_NudgeSelection(benchmark::State& state) {
    CBench b;
    b.SelectRows(kSelectedRows);
    int i = 0;
    for (auto _ : state) {
        QTest::keyClick(b.Window(), (i & 1) ? Qt::Key_Left : Qt::Key_Right);
        ++i;
    }
}
BENCHMARK(BM_NudgeSelection)->Unit(benchmark::kMillisecond);

// The undo snapshot alone, the largest share of a nudge.
void BM_UndoSnapshot(benchmark::State& state) {
    CBench b;
    for (auto _ : state) {
        b.m_pView->SaveUndo();
        benchmark::DoNotOptimize(b.m_pView->m_undo.Bytes().constData());
    }
    state.counters["bytes"] = double(b.m_pView->m_undo.Bytes().size());
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

// The feedback over terminals at each mouse move in idle mode, alternating between a
// terminal and a body of the component at the tail of the list, which the hit test reaches
// last.
void BM_HoverMove(benchmark::State& state) {
    CBench b;
    int i = 0;
    for (auto _ : state) {
        QTest::mouseMove(b.Window(), (i & 1) ? QPoint(22, 37) : QPoint(37, 25));
        ++i;
    }
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

} // namespace
