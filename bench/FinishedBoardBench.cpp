// Painting the finished board. A 20-rise box pair, cut and simulated once, is painted
// into a 1920 x 1080 image at the scales an operator zooms through (the whole table to a
// few steps across the panel): every paint must stay within one frame (16 ms at 60 Hz).
// Building the picture's paths from the simulation happens once per Recompute.

#include "BenchShop.h"
#include "shared/PageSession.h"
#include "FinishedBoardPicture.h"
#include "shared/Operator.h"
#include "pages/BoxPageController.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace torvelix;

// The simulation of a 20-rise box pair on the example shop's BOTH SIDES fixture.
const SimulationResult& BoxPair()
{
    static const SimulationResult result = [] {
        PageSession session;
        bench::OpenShop(session);
        bench::QuietOperator op(true);
        BoxPageController page(session, op);
        bench::RecomputeBoxPair(page, 20);
        return session.simulation.value_or(SimulationResult{});
    }();
    return result;
}

void BM_BuildFinishedBoardPicture(benchmark::State& state)
{
    const SimulationResult& result = BoxPair();
    for (auto _ : state) {
        FinishedBoardPicture picture(result);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_BuildFinishedBoardPicture)->Unit(benchmark::kMillisecond);

// One paint at a zoom: pixels an inch from the whole table (5) to a few steps (100).
void BM_PaintFinishedBoard(benchmark::State& state)
{
    const SimulationResult& result = BoxPair();
    const FinishedBoardPicture picture(result);
    const QRectF bounds = picture.bounds();
    QImage image(1920, 1080, QImage::Format_RGB32);
    const double scale = static_cast<double>(state.range(0));
    // Centred on the middle of the boards, Y up.
    const QPointF middle = bounds.center();
    const QTransform map(scale, 0.0, 0.0, -scale, 960.0 - middle.x() * scale, 540.0 + middle.y() * scale);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.paint(painter, map);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["boards"] = static_cast<double>(result.boards.size());
}
BENCHMARK(BM_PaintFinishedBoard)->Arg(5)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
