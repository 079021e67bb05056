// The program check: a 20-rise program checked in under 0.2 ms, a joined program of 500
// stringers as the batch run writes it in under 50 ms, and what a page's Recompute costs
// at 100 rises (it simulates the cut too: its target, < 50 ms, is SimulationBench's).

#include "BenchShop.h"
#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "check/ProgramCheck.h"
#include "shared/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "pages/OpenPageController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

using bench::QuietOperator;
using bench::Scratch;

void OpenShop(PageSession& session)
{
    bench::OpenShop(session);
    // A table long enough for the 100-rise stringer: the pages' programs play clean, as
    // a shop's do (the joined layout of 500 still runs past it, and past 10,000 inches).
    session.setup.tableH = 2000.0f;
}

// The box page's program of rises: generated once, checked in the loop.
std::string BoxProgram(PageSession& session, int rises)
{
    QuietOperator op;
    BoxPageController page(session, op);
    page.activate();
    PageFields& f = page.fields();
    f.setText(FieldId::Rises, std::to_string(rises));
    f.setText(FieldId::RiseHeight, "7.375");
    f.setText(FieldId::RoughCut, "10.25");
    page.ReadLengths();
    return GenerateIntoMemory(session.writer, [&](const fs::path& file) { return bool(GenerateBoxSingleStep(session, page.job(), {.file = file})); })
        .value_or("");
}

// Checks program over and over; its lines and errors go beside the time.
void CheckInLoop(benchmark::State& state, const std::string& program, const CheckShop& shop)
{
    for (auto _ : state) {
        const CheckResult result = CheckProgram(program, shop);
        benchmark::DoNotOptimize(result.errors);
    }
    const CheckResult result = CheckProgram(program, shop);
    state.counters["lines"] = static_cast<double>(result.figures.lines);
    state.counters["errors"] = static_cast<double>(result.errors);
}

void BM_Check20RiseBoxProgram(benchmark::State& state)
{
    PageSession session;
    OpenShop(session);
    const std::string program = BoxProgram(session, 20);
    CheckInLoop(state, program, SessionCheckShop(session));
}
BENCHMARK(BM_Check20RiseBoxProgram)->Unit(benchmark::kMicrosecond); // target: < 0.2 ms

void BM_CheckJoined500Stringers(benchmark::State& state)
{
    PageSession session;
    OpenShop(session);
    session.setup.tableH = 10000.0f; // the table a layout of 500 one-rise stringers needs
    bench::JoinedLayout joined;
    bench::JoinLayout500(session, joined);
    if (joined.files.stringers != 500) {
        state.SkipWithError(("joined " + std::to_string(joined.files.stringers) + " stringers, not 500").c_str());
        return;
    }
    state.counters["stringers"] = joined.files.stringers;
    CheckInLoop(state, joined.program, SessionCheckShop(session));
}
BENCHMARK(BM_CheckJoined500Stringers)->Unit(benchmark::kMillisecond); // target: < 50 ms

// What a field change costs on the page: the program generated into memory and
// checked, then the preview drawn, for 100 rises.
template <class Page>
void BM_RecomputeWithCheck100Rises(benchmark::State& state)
{
    PageSession session;
    OpenShop(session);
    QuietOperator op;
    Page page(session, op);
    page.activate();
    PageFields& f = page.fields();
    f.setText(FieldId::Rises, "100");
    f.setText(FieldId::RiseHeight, "7.375");
    f.setText(FieldId::RoughCut, "10.25");
    for (auto _ : state) {
        page.Recompute();
        benchmark::DoNotOptimize(session.check);
    }
    if (!session.check)
        state.SkipWithError("no check");
    else
        state.counters["errors"] = static_cast<double>(session.check->errors);
}
BENCHMARK_TEMPLATE(BM_RecomputeWithCheck100Rises, BoxPageController)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RecomputeWithCheck100Rises, OpenPageController)->Unit(benchmark::kMillisecond);

} // namespace
