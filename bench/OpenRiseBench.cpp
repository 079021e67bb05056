// A 20-rise open rise stringer with drilled housings, written to a file and run for the
// preview: each should take well under 0.5 ms.

#include "shared/PageSession.h"
#include "stringers/openrise/OpenRiseStringer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The static is filled by the lambda on the first call, so the folder is made once and each later
// call gets a copy of the same path. The process id in the name keeps two runs going at the same
// time out of each other's files.
fs::path ScratchFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("torvelix-openrise-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void FillShop(torvelix::PageSession& session)
{
    torvelix::SetDefaultSettings(session, ScratchFolder());
    session.recorder.setFile(ScratchFolder() / "sdraw.tmp");
    // The values are positional: a field added in the middle of the material type would shift
    // those after it.
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.0f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.clearance = 2.0f;
    // Clears the bits that the default settings left, so the five fields set below are the only
    // ones that differ from a fresh value; it has to come before them.
    session.stringer.bits = {};
    session.stringer.bits.openRiseStepRadius = 0.25f;
    session.stringer.bits.openRiseStepTool = 3;
    session.stringer.bits.openRiseCutoffRadius = 0.1875f;
    session.stringer.bits.openRiseCutoffTool = 2;
    session.stringer.bits.drillDepth = 0.75f;
    session.stringer.openRisePage.treadThickness = 1.5f;
    session.stringer.openRisePage.noseLength = 1.25f;
    session.stringer.openRisePage.offset = 0.5f;
}

// Twenty rises of 7.25 make a total height of 145.
torvelix::StairJob TwentyRises()
{
    torvelix::StairJob job;
    job.stringerType = 0;
    job.rises = 20;
    job.riseHeight = 7.25f;
    job.run = 10.5f;
    return job;
}

void OpenRiseStringerToFile(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    const fs::path out = ScratchFolder() / "openrise.tap";
    // The shop and the job are set up before the loop, so only the generating is timed, and one
    // session serves each pass.
    for (auto _ : state)
        torvelix::GenerateOpenRiseStringer(session, job, {.file = out});
    // Read after the loop, outside the timing. This form of file_size throws if there is no file
    // at the path.
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(OpenRiseStringerToFile)->Unit(benchmark::kMicrosecond);

void OpenRiseStringerPreview(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    for (auto _ : state)
        torvelix::GenerateOpenRiseStringer(session, job, {});
    state.counters["records"] = static_cast<double>(session.recorder.count());
}
BENCHMARK(OpenRiseStringerPreview)->Unit(benchmark::kMicrosecond);

} // namespace
