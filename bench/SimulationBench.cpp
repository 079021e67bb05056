// The cut simulation: a 14-rise box pair cut out of its boards in under 10 ms; a page's
// Recompute with its check and simulation within one frame (16 ms) at 20 rises and under
// 50 ms at 100; a joined program of 500 stringers simulated on its layout's board in
// under 2 s. The memory counter (polyline points kept) grows with the moves, not with the
// board's area.

#include "BenchShop.h"
#include "Session.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "batch/LayoutStock.h"
#include "check/CutSimulation.h"
#include "pages/PageCheck.h"
#include "pages/PageStock.h"
#include "stringers/box/BoxPageController.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;
using bench::QuietOperator;

void OpenShop(Session& session)
{
    bench::OpenShop(session);
    session.setup.tableH = 2000.0f; // the 100-rise stringer's table
    session.shop.headDistance = 6.0f;
}

// The box page with a pair of rises on BOTH SIDES, recomputed once.
struct BoxPair {
    Session session;
    QuietOperator op;
    CBoxPageController page{session, op};
    explicit BoxPair(int rises)
    {
        OpenShop(session);
        bench::RecomputeBoxPair(page, rises);
    }
};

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
BENCHMARK(BM_Simulate14RiseBoxPair)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_RecomputeWithSimulation)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SimulateJoined500Stringers(benchmark::State& state)
{
    // A one-rise box pair's program joined 500 times along a 9,000-inch board pair, each
    // copy under its own offset line: 500 stringers a board.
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
        copy.replace(yAt + 2, yEnd - yAt - 2, cformat("%.3f", single.boards[0].y + k * pitch));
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
BENCHMARK(BM_SimulateJoined500Stringers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
