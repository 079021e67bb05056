// A 20-rise miter-rise pair, the miter cut then the stringer, as the page's Run writes
// it into one file and as its preview draws it: each pair should take under 0.5 ms.

#include "shared/PageSession.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseStringer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("torvelix-bench-miter-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void FillShop(torvelix::PageSession& session)
{
    torvelix::SetDefaultSettings(session, ScratchFolder());
    // Two cut-off passes, two mitre passes and two offset passes on each riser.
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.5f, 0.0f, 250, 120, 200, 150, 60, 2, 2, 2, 3, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.miterRisePage.routerRadius = 0.25f;
    session.stringer.miterRisePage.routerTool = 4;
    session.stringer.miterRisePage.cutoffRadius = 0.1875f;
    session.stringer.miterRisePage.cutoffTool = 2;
    session.stringer.clearance = 2.0f;
    session.recorder.setFile(ScratchFolder() / "sdraw.tmp");
}

torvelix::StairJob TwentyRises()
{
    torvelix::StairJob job;
    job.stringerType = 0;
    job.rises = 20;
    job.riseHeight = 7.375f;
    job.run = 10.25f;
    return job;
}

void MiterRisePairToFile(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    const fs::path out = ScratchFolder() / "miterrise.tap";
    torvelix::GenerateMiterRiseStringer(session, job, {.toolChange = true, .finish = true}); // the placement
    for (auto _ : state) {
        torvelix::GenerateMiterCut(session, job, {.file = out, .toolChange = true, .finish = true});
        torvelix::GenerateMiterRiseStringer(session, job, {.file = out, .toolChange = true, .finish = true});
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(MiterRisePairToFile)->Unit(benchmark::kMicrosecond);

void MiterRisePairPreview(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    int64_t pairs = 0;
    for (auto _ : state) {
        if (pairs++ % 1000 == 0)
            torvelix::BeginPreview(session); // keep the scratch file small
        torvelix::GenerateMiterCut(session, job, {.toolChange = true, .finish = true});
        torvelix::GenerateMiterRiseStringer(session, job, {.toolChange = true, .finish = true});
    }
}
BENCHMARK(MiterRisePairPreview)->Unit(benchmark::kMicrosecond);

} // namespace
