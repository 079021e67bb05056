// A 20-rise box stringer in each cut type, written to a file and run for the preview:
// each should take well under 1 ms.

#include "BenchShop.h"
#include "shared/PageSession.h"
#include "job/PageJobs.h"
#include "stringers/box/BoxStringer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using torvelix::bench::Scratch;

// Puts the shop together in code rather than from the example ini files, so the timings do not
// move when those are edited. The defaults go in first and the values below are laid over them;
// LoadPageJobs comes last because it takes the finished stringer settings.
void FillShop(torvelix::PageSession& session, int cutType)
{
    torvelix::SetDefaultSettings(session, Scratch());
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.0f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.bits = {0.25f, 1, 0.0f, 0.1875f, 2, 0.0f, 0, 0.0f, 0, 0.0f, 0, 0.75f};
    session.stringer.box = {1.0f, 0.063f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0f};
    session.stringer.boxPage.cutType = cutType;
    // Derived from cutType so that the two settings cannot disagree: true for
    // kCutContinuousCentre, false for the other two cuts.
    session.stringer.boxPage.centreCut = cutType == torvelix::kCutContinuousCentre;
    session.stringer.clearance = 2.0f;
    torvelix::LoadPageJobs(session.pages, session.stringer);
}

// A total rise of 20 x 7.375 = 147.5 inches. Fields not set here, material and fixture among them,
// keep StairJob's own defaults.
torvelix::StairJob TwentyRises()
{
    torvelix::StairJob job;
    job.stringerType = 0;
    job.rises = 20;
    job.riseHeight = 7.375f;
    job.run = 10.25f;
    return job;
}

// One program by the route its cut type needs; an empty file means a run for the preview alone.
// The type is read from the session, not the job, so FillShop must have run first.
void Generate(torvelix::PageSession& session, const torvelix::StairJob& job, const std::optional<fs::path>& file)
{
    if (session.stringer.boxPage.cutType == torvelix::kCutStep) {
        torvelix::GenerateBoxSingleStep(session, job, {.file = file});
    } else {
        // The outline has to come first: the cutoffs are worked out from the cut it returns.
        const torvelix::BoxOutlineProgram outline = torvelix::GenerateBoxOutline(session, job, {.file = file});
        torvelix::GenerateBoxCutoffs(session, job, outline.cut, {.file = file});
    }
}

void BoxToFile(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session, static_cast<int>(state.range(0)));
    const torvelix::StairJob job = TwentyRises();
    const fs::path out = Scratch() / "box.tap";
    for (auto _ : state)
        Generate(session, job, out);
    // Read once the timing is over; file_size throws if there is no file at that path.
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
// Each Arg reaches the benchmark as state.range(0), giving one timed run per cut type; the target
// of 1 ms reads as 1000 here.
BENCHMARK(BoxToFile)->Arg(torvelix::kCutStep)->Arg(torvelix::kCutContinuous)->Arg(torvelix::kCutContinuousCentre)->Unit(benchmark::kMicrosecond);

// The same job and shop as BoxToFile, so the difference between the two times is what the file
// costs against the preview.
void BoxPreview(benchmark::State& state)
{
    torvelix::PageSession session;
    FillShop(session, static_cast<int>(state.range(0)));
    const torvelix::StairJob job = TwentyRises();
    for (auto _ : state)
        Generate(session, job, std::nullopt);
    state.counters["records"] = static_cast<double>(session.recorder.count());
}
BENCHMARK(BoxPreview)->Arg(torvelix::kCutStep)->Arg(torvelix::kCutContinuous)->Arg(torvelix::kCutContinuousCentre)->Unit(benchmark::kMicrosecond);

} // namespace
