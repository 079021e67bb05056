// A 20-rise open stringer, written to a file and run for the preview: each should take
// well under 0.2 ms. And what one preview move costs the recorder.

#include "shared/PageSession.h"
#include "preview/PreviewRecorder.h"
#include "stringers/open/OpenStringer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Made on the first call and held in a static, so the program file and the recorder's file of this
// bench share one folder, named by process id to keep runs at the same time apart.
fs::path ScratchFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("torvelix-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Gives each benchmark its own filled session. The recorder keeps the file it has after
// SetDefaultSettings, as none is named here.
void FillShop(torvelix::PageSession& session)
{
    torvelix::SetDefaultSettings(session, ScratchFolder());
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.5f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.openPage.bitRadius = 0.25f;
    session.stringer.clearance = 2.0f;
}

// Twenty rises of 7.375 make a total height of 147.5.
torvelix::StairJob TwentyRises()
{
    torvelix::StairJob job;
    job.stringerType = 0;
    job.rises = 20;
    job.riseHeight = 7.375f;
    job.run = 10.25f;
    return job;
}

void OpenStringerToFile(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    const fs::path out = ScratchFolder() / "open.tap";
    for (auto _ : state)
        torvelix::GenerateOpenStringer(session, job, {.file = out});
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(OpenStringerToFile)->Unit(benchmark::kMicrosecond);

void OpenStringerPreview(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session);
    const torvelix::StairJob job = TwentyRises();
    // The empty options name no output file, which is what sets this run apart from
    // OpenStringerToFile.
    for (auto _ : state)
        torvelix::GenerateOpenStringer(session, job, {});
    state.counters["records"] = static_cast<double>(session.recorder.count());
}
BENCHMARK(OpenStringerPreview)->Unit(benchmark::kMicrosecond);

// Drives a recorder directly, with no session or generator, so the time is that of append alone
// plus a small share of the resets. The two points stay the same, so each pass does the same work.
void PreviewRecordPerMove(benchmark::State& state)
{
    torvelix::PreviewRecorder recorder(ScratchFolder() / "moves.tmp");
    recorder.reset();
    const torvelix::PreviewPoint start{1.0f, 2.0f, 0.0f, 3.0f};
    const torvelix::PreviewPoint end{3.0f, 4.0f, 0.0f, 4.0f};
    int64_t moves = 0;
    for (auto _ : state) {
        recorder.append(torvelix::kPreviewFeed, start, end, 0);
        // The count goes up before the test, so the reset follows the 100,000th move, not the
        // first: 250,000 moves give two resets and leave 50,000 recorded. It runs inside the timed
        // loop, its cost spread over 100,000 moves.
        if (++moves % 100000 == 0)
            recorder.reset(); // keep the scratch file small
    }
    // One move is appended per pass, so this count equals the iterations and the report adds moves
    // per second.
    state.SetItemsProcessed(moves);
}
BENCHMARK(PreviewRecordPerMove)->Unit(benchmark::kNanosecond);

} // namespace
