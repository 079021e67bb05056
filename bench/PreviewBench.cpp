// Drawing a preview. The whole drawing is made again on every show and resize; a batch
// layout records tens of thousands of moves, which should stay well under 50 ms. A
// repaint with nothing new costs only the table and the pins: microseconds.

#include "shared/PageSession.h"
#include "preview/PreviewGeometry.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Shop {
    Shop()
    {
        folder = fs::temp_directory_path() / ("torvelix-preview-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        torvelix::SetDefaultSettings(session, folder);
        session.setup.tableW = 60.0f;
        session.setup.tableH = 192.0f;
        session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
        session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
        session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
        session.recorder.reset();
    }
    ~Shop()
    {
        session.recorder.close();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A zigzag up the table of feeds for a pair, with a nose arc every tenth move.
    void record(int moves)
    {
        for (int i = 0; i < moves; ++i) {
            const float y = 2.0f + 180.0f * static_cast<float>(i) / static_cast<float>(moves);
            const float x = (i % 2 == 0) ? 3.0f : 12.0f;
            const float x2 = (i % 2 == 0) ? 12.0f : 3.0f;
            if (i % 10 == 9)
                session.recorder.append(torvelix::kPreviewArcCounter, {x, y, 0, x},
                                        {x2, y, 0, y + 1}, 0);
            else
                session.recorder.append(torvelix::kPreviewFeed, {x, y, 58 - x, x2},
                                        {x2, y + 0.5f, 58 - x2, y}, 0);
        }
    }

    fs::path folder;
    torvelix::PageSession session;
};

void BM_WholeDrawing(benchmark::State& state)
{
    Shop shop;
    shop.record(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto segments = torvelix::BuildPreviewDrawing(shop.session.setup, shop.session.stringer, shop.session.recorder,
                                                     175, 425);
        benchmark::DoNotOptimize(segments.data());
    }
}
BENCHMARK(BM_WholeDrawing)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_RepaintWithNothingNew(benchmark::State& state)
{
    Shop shop;
    shop.record(20000);
    torvelix::PreviewGeometry geometry;
    geometry.begin(shop.session.setup, 175, 425);
    geometry.show(shop.session.setup, shop.session.recorder.count());
    (void)geometry.paint(shop.session.setup, shop.session.stringer, shop.session.recorder);
    for (auto _ : state) {
        auto pass =
            geometry.paint(shop.session.setup, shop.session.stringer, shop.session.recorder);
        benchmark::DoNotOptimize(pass.segments.data());
    }
}
BENCHMARK(BM_RepaintWithNothingNew)->Unit(benchmark::kMicrosecond);

} // namespace
