// One printed page of a large circuit: the picture composed at screen resolution, and the
// whole page written as a PDF at 1200 dpi (compose, stretch, compress).
#include "CircuitBuilder.h"
#include "PrintPicture.h"
#include "VonnDoc.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

void BM_ComposePicture(benchmark::State& state) {
    CVonnDoc doc;
    kest::test::BuildGridCircuit(doc, int(state.range(0)));
    // The bounds are computed once, outside the timed loop.
    const CRect rcItems = CPrintPicture::ItemBounds(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(CPrintPicture::Compose(doc, rcItems));
    // Converting to double first keeps width times height from overflowing int.
    state.counters["pixels"] = double(rcItems.Width()) * rcItems.Height();
}

void BM_PrintPageToPdf(benchmark::State& state) {
    CVonnDoc doc;
    kest::test::BuildGridCircuit(doc, int(state.range(0)));
    qint64 nBytes = 0;
    // A new buffer, writer and painter each iteration means every page is written from scratch.
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        QPainter painter(&writer);
        // Maps the item bounds from 96 dpi to the writer's 1200 dpi page, sized in device pixels.
        const SPrintLayout layout =
            CPrintPicture::Layout(CPrintPicture::ItemBounds(doc), {96, 96}, {1200, 1200},
                                  QSize(writer.width(), writer.height()), 1.0f);
        CPrintPicture::DrawPage(doc, painter, layout);
        // Ending the painter finishes the PDF, so the buffer size read next is the whole file.
        painter.end();
        nBytes = buffer.size();
    }
    state.counters["pdf_bytes"] = double(nBytes);
}

} // namespace

BENCHMARK(BM_ComposePicture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPageToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Unlike the scope benchmark, this overrides any platform already set, so it always runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
