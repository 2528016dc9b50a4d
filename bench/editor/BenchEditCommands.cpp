// Undo snapshots, Undo, and copy and paste of a whole circuit of 10,000 components and their
// wires: run as QT_QPA_PLATFORM=offscreen build/bin/bench_edit_commands
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "ComponentList.h"
#include "ProgramState.h"
#include "VonnDoc.h"
#include "VonnView.h"
#include "WireList.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kComponents = 10000;

std::unique_ptr<CVonnView> MakeView(CVonnDoc& doc) {
    auto pView = std::make_unique<CVonnView>(&doc);
    pView->resize(1280 + ProgramState().m_nVScrollWidth, 1024 + ProgramState().m_nHScrollHeight);
    pView->show();
    pView->OnInitialUpdate();
    QApplication::processEvents();
    return pView;
}

// range(0): 0 the circuit as built in code, 1 as opened from its file (laid out in memory in
// list order, as a large circuit usually is).
void BuildCircuit(CVonnDoc& doc, bool bOpened) {
    kest::test::BuildGridCircuit(doc, kComponents);
    if (bOpened)
        doc.LoadFromBytes(doc.SaveToBytes(), nullptr);
}

void BM_SaveUndo(benchmark::State& state) {
    CVonnDoc doc;
    BuildCircuit(doc, state.range(0) != 0);
    auto pView = MakeView(doc);
    for (auto _ : state)
        pView->SaveUndo();
    state.counters["bytes"] = double(pView->m_undo.Bytes().size());
    state.counters["wires"] = double(doc.m_pWires->GetCount());
}
BENCHMARK(BM_SaveUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each Undo writes the circuit away and reads the snapshot back in its place.
void BM_Undo(benchmark::State& state) {
    CVonnDoc doc;
    BuildCircuit(doc, false);
    auto pView = MakeView(doc);
    pView->SaveUndo();
    for (auto _ : state)
        pView->OnCommand(Cmd::Undo);
    state.counters["components"] = double(doc.m_pComponents->GetCount());
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

// Copy of the whole circuit, then Paste into an empty window; the repaint that follows is
// the painting benchmark's business.
void BM_CopyAllThenPasteIntoEmptyWindow(benchmark::State& state) {
    CVonnDoc source;
    kest::test::BuildGridCircuit(source, kComponents);
    auto pSource = MakeView(source);
    CVonnDoc target;
    auto pTarget = MakeView(target);
    for (auto _ : state) {
        state.PauseTiming();
        target.DeleteContents();
        pTarget->m_pOutlines->Clear();
        kest::test::SelectEverything(source);
        state.ResumeTiming();
        pSource->OnCommand(Cmd::Copy);
        pTarget->OnCommand(Cmd::Paste);
    }
    state.counters["pasted"] = double(target.m_pComponents->GetCount());
}
BENCHMARK(BM_CopyAllThenPasteIntoEmptyWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramState().SetProgramFolderFromExecutable(QApplication::arguments().first());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
