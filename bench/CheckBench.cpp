// The program check: a 20-rise program checked in under 0.2 ms, a joined program of 500
// stringers (about 125,000 lines) in under 50 ms, and a page's Recompute with its check
// in under one frame (16 ms) for 100 rises.

#include "BenchShop.h"
#include "Session.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "check/ProgramCheck.h"
#include "pages/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/box/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/open/OpenPageController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

using bench::QuietOperator;
using bench::Scratch;

void OpenShop(Session& session)
{
    bench::OpenShop(session);
    // A table long enough for the 100-rise stringer: the pages' programs play clean, as
    // a shop's do (the joined layout of 500 still runs past it, and past 10,000 inches).
    session.setup.tableH = 2000.0f;
}

// The box page's program of rises: generated once, checked in the loop.
std::string BoxProgram(Session& session, int rises)
{
    QuietOperator op;
    CBoxPageController page(session, op);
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
    Session session;
    OpenShop(session);
    const std::string program = BoxProgram(session, 20);
    CheckInLoop(state, program, SessionCheckShop(session));
}
BENCHMARK(BM_Check20RiseBoxProgram)->Unit(benchmark::kMicrosecond);

void BM_CheckJoined500Stringers(benchmark::State& state)
{
    Session session;
    OpenShop(session);
    // 500 box and miter-rise stringers of 12 to 16 rises in one layout.
    std::string text = "Job,Layout,Route,...\n";
    static const char* boxBottoms[] = {"CSFWN", "STD/OPEN", "OPEN/STD", "WINDER", "STD", "CSFWN/WINDER"};
    for (int i = 0; i < 500; ++i) {
        const std::string rises = std::to_string(12 + i % 5);
        text += i % 2 == 0 ? "J" + std::to_string(i) + ",1,R,0,16,PAIR,7.375,10.25," + rises + ",POINTS,"
                                 + boxBottoms[i % 6] + ",*,2.5,*,*,*,1,C,L,S,X,*,N,M\n"
                           : "M" + std::to_string(i) + ",1,R,1,16,RH,7.25,10.5," + rises
                                 + ",REG,STD,3.5,*,*,*,*,1,C,L,S,X,*,N,M\n";
    }
    const fs::path job = Scratch() / "layout.csv";
    std::ofstream(job, std::ios::binary) << text;
    WriteLengthsFile(session, job);
    BatchStore store;
    ReadJobFile(Scratch() / "layout_Lengths.csv", store);
    const std::vector<BatchRecord>& layout = store.layout(0);
    const LayoutFiles files = GenerateLayout(session, layout, 0, Scratch(), nullptr);
    std::string program;
    JoinLayoutText(session, layout, files, program);
    CheckInLoop(state, program, SessionCheckShop(session));
}
BENCHMARK(BM_CheckJoined500Stringers)->Unit(benchmark::kMillisecond);

// What a field change costs on the page: the program generated into memory and
// checked, then the preview drawn, for 100 rises.
template <class Page>
void BM_RecomputeWithCheck100Rises(benchmark::State& state)
{
    Session session;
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
BENCHMARK_TEMPLATE(BM_RecomputeWithCheck100Rises, CBoxPageController)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RecomputeWithCheck100Rises, COpenPageController)->Unit(benchmark::kMillisecond);

} // namespace
