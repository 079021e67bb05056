// The cut simulation's targets, each beside its benchmark: a 14-rise box pair cut out of
// its boards in under 10 ms; a page's Recompute with its check and simulation within one
// frame (16 ms) at 20 rises and under 50 ms at 100; a joined program of 500 stringers, as
// the batch run writes it, checked and simulated on its layout's board in under 2 s. The
// simulation's memory grows with the moves, not with the board's area: the same pair on
// boards ten times as long takes the same memory (peak_MB) and about the same time.

#include "BenchShop.h"
#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "batch/LayoutStock.h"
#include "check/CutSimulation.h"
#include "shared/PageCheck.h"
#include "shared/PageStock.h"
#include "pages/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;
using bench::QuietOperator;

void OpenShop(PageSession& session)
{
    bench::OpenShop(session);
    session.setup.tableH = 2000.0f; // the 100-rise stringer's table
    session.shop.headDistance = 6.0f;
}

// The box page with a pair of rises on BOTH SIDES, recomputed once.
struct BoxPair {
    PageSession session;
    QuietOperator op;
    BoxPageController page{session, op};
    explicit BoxPair(int rises)
    {
        OpenShop(session);
        bench::RecomputeBoxPair(page, rises);
    }
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void Counters(benchmark::State& state, const SimulationResult& result, const CheckedProgram& checked)
{
    state.counters["moves"] = static_cast<double>(checked.moves.size());
    state.counters["lines"] = static_cast<double>(checked.check.figures.lines);
    state.counters["stringers"] = static_cast<double>(result.stringers.size());
    state.counters["boards"] = static_cast<double>(result.boards.size());
    state.counters["errors"] = static_cast<double>(result.errors);
    state.counters["removed_in3"] = result.removedVolume;
}

void BM_Simulate14RiseBoxPair(benchmark::State& state)
{
    BoxPair pair(14);
    const std::string program = GenerateIntoMemory(pair.session.writer, [&](const fs::path& file) {
                                    return bool(GenerateBoxSingleStep(pair.session, pair.page.job(), {.file = file}));
                                }).value_or("");
    const CutStock stock = PageStock(pair.session, pair.session.recorder, pair.page.job().material,
                                     pair.page.job().fixture);
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(pair.session));
    for (auto _ : state) {
        const SimulationResult result = SimulateCut(checked, stock);
        benchmark::DoNotOptimize(result.removedVolume);
    }
    Counters(state, SimulateCut(checked, stock), checked);
}
BENCHMARK(BM_Simulate14RiseBoxPair)->Unit(benchmark::kMillisecond)->UseRealTime(); // target: < 10 ms

void BM_RecomputeWithSimulation(benchmark::State& state)
{
    BoxPair pair(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pair.page.Recompute();
        benchmark::DoNotOptimize(pair.session.simulation);
    }
    if (!pair.session.simulation || !pair.session.simulation->simulated)
        state.SkipWithError("not simulated");
    else
        state.counters["errors"] = static_cast<double>(pair.session.check->errors);
}
// target: < 16 ms at 20 rises, < 50 ms at 100
BENCHMARK(BM_RecomputeWithSimulation)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batch run's joined program of 500 stringers, checked and cut out of its layout's
// board as the run does before it writes the program.
void BM_CheckAndSimulateJoined500StringerLayout(benchmark::State& state)
{
    PageSession session;
    bench::OpenShop(session); // the example shop as it stands
    session.setup.tableH = 10000.0f; // the table a layout of 500 one-rise stringers needs
    bench::JoinedLayout joined;
    bench::JoinLayout500(session, joined);
    if (joined.files.stringers != 500) {
        state.SkipWithError(("joined " + std::to_string(joined.files.stringers) + " stringers, not 500").c_str());
        return;
    }
    const CutStock stock = LayoutStock(session, joined.layout(), joined.spans, 0);
    const CheckShop shop = SessionCheckShop(session);
    const double before = PeakMegabytes();
    for (auto _ : state) {
        const CheckedProgram checked = CheckProgramMoves(joined.program, shop);
        const SimulationResult result = SimulateCut(checked, stock);
        benchmark::DoNotOptimize(result.removedVolume);
    }
    const CheckedProgram checked = CheckProgramMoves(joined.program, shop);
    Counters(state, SimulateCut(checked, stock), checked);
    state.counters["grown_MB"] = PeakMegabytes() - before;
}
BENCHMARK(BM_CheckAndSimulateJoined500StringerLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3); // target: < 2 s

// The 14-rise pair on boards of their own length and ten times as long: the same moves
// take the same memory and time, whatever the board's area.
void BM_Simulate14RiseBoxPairBoardLength(benchmark::State& state)
{
    BoxPair pair(14);
    const std::string program = GenerateIntoMemory(pair.session.writer, [&](const fs::path& file) {
                                    return bool(GenerateBoxSingleStep(pair.session, pair.page.job(), {.file = file}));
                                }).value_or("");
    CutStock stock = PageStock(pair.session, pair.session.recorder, pair.page.job().material,
                               pair.page.job().fixture);
    for (StockBoard& board : stock.boards)
        board.length *= static_cast<double>(state.range(0));
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(pair.session));
    const double before = PeakMegabytes();
    for (auto _ : state) {
        const SimulationResult result = SimulateCut(checked, stock);
        benchmark::DoNotOptimize(result.removedVolume);
    }
    state.counters["grown_MB"] = PeakMegabytes() - before;
}
BENCHMARK(BM_Simulate14RiseBoxPairBoardLength)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulateJoined500Stringers(benchmark::State& state)
{
    // A one-rise box pair's program joined 500 times along a 9,000-inch board pair, each
    // copy under its own offset line: 500 stringers a board, 1,000 in all (a heavier
    // load than a layout of 500: the batch run's own is above).
    BoxPair pair(1);
    pair.session.setup.tableH = 10000.0f;
    const std::string one = GenerateIntoMemory(pair.session.writer, [&](const fs::path& file) {
                                return bool(GenerateBoxSingleStep(pair.session, pair.page.job(), {.file = file}));
                            }).value_or("");
    const CutStock single = PageStock(pair.session, pair.session.recorder, pair.page.job().material,
                                      pair.page.job().fixture);
    if (one.empty() || single.boards.size() != 2) {
        state.SkipWithError("no pair");
        return;
    }
    const double pitch = single.boards[0].length + 1.0;
    const size_t offset = one.find("G92.1 X");
    const size_t yAt = one.find(" Y", offset);
    const size_t yEnd = one.find(' ', yAt + 2);
    std::string program;
    CutStock stock = single;
    int line = 1;
    for (int k = 0; k < 500; ++k) {
        std::string copy = one;
        copy.replace(yAt + 2, yEnd - yAt - 2, CFormat("%.3f", single.boards[0].y + k * pitch));
        const int lines = static_cast<int>(std::count(copy.begin(), copy.end(), '\n'));
        for (int b = 0; b < 2; ++b) {
            StockStringer s;
            s.board = b;
            s.firstLine = line;
            s.endLine = line + lines;
            s.head = b == 0 ? CheckHead::Z : CheckHead::W;
            stock.stringers.push_back(s);
        }
        line += lines;
        program += copy;
    }
    for (StockBoard& board : stock.boards)
        board.length = 500 * pitch;
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(pair.session));
    for (auto _ : state) {
        const SimulationResult result = SimulateCut(checked, stock);
        benchmark::DoNotOptimize(result.removedVolume);
    }
    Counters(state, SimulateCut(checked, stock), checked);
}
BENCHMARK(BM_SimulateJoined500Stringers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1); // target: < 2 s

} // namespace
