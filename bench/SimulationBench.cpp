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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

class QuietOperator : public Operator {
public:
    void message(std::string_view, Icon) override {}
    bool askYesNo(std::string_view) override { return false; }
    std::optional<fs::path> chooseSaveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<fs::path> chooseOpenFile(const FileDialog&) override { return std::nullopt; }
    void focusField(FieldId) override {}
    PasswordAnswer askPassword() override { return PasswordAnswer::Cancelled; }
    void runSetupDialog() override {}
    void runConfigurationDialog() override {}
    void minimiseWindow() override {}
    void closeApplication() override {}
};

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
        page.activate();
        PageFields& f = page.fields();
        f.select(FieldId::StringerType, 0);
        page.listChanged(FieldId::StringerType);
        f.select(FieldId::Fixture, 2);
        page.listChanged(FieldId::Fixture);
        f.setText(FieldId::Rises, std::to_string(rises));
        f.setText(FieldId::RiseHeight, "7.375");
        f.setText(FieldId::RoughCut, "10.25");
        page.ReadLengths();
        page.Recompute();
    }
};

void Counters(benchmark::State& state, const SimulationResult& result, const CheckedProgram& checked)
{
    state.counters["moves"] = static_cast<double>(checked.moves.size());
    state.counters["boards"] = static_cast<double>(result.boards.size());
    state.counters["errors"] = static_cast<double>(result.errors);
    state.counters["removed_in3"] = result.removedVolume;
}

void BM_Simulate14RiseBoxPair(benchmark::State& state)
{
    BoxPair pair(14);
    const std::string program = GenerateIntoMemory([&](const fs::path& file) {
                                    return GenerateBoxSingleStep(pair.session, pair.page.job(), file);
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
    Session session;
    OpenShop(session);
    // 500 box and miter-rise stringers of 12 to 16 rises in one layout, on BOTH SIDES.
    std::string text = "Job,Layout,Route,...\n";
    static const char* boxBottoms[] = {"CSFWN", "STD/OPEN", "OPEN/STD", "WINDER", "STD", "CSFWN/WINDER"};
    for (int i = 0; i < 500; ++i) {
        const std::string rises = std::to_string(12 + i % 5);
        text += i % 2 == 0 ? "J" + std::to_string(i) + ",1,R,0,100,PAIR,7.375,10.25," + rises + ",POINTS,"
                                 + boxBottoms[i % 6] + ",*,2.5,*,*,*,1,C,L,S,X,*,N,M\n"
                           : "M" + std::to_string(i) + ",1,R,1,100,RH,7.25,10.5," + rises
                                 + ",REG,STD,3.5,*,*,*,*,1,C,L,S,X,*,N,M\n";
    }
    const fs::path job = bench::Scratch() / "layout.csv";
    std::ofstream(job, std::ios::binary) << text;
    WriteLengthsFile(session, job);
    BatchStore store;
    ReadJobFile(bench::Scratch() / "layout_Lengths.csv", store);
    const std::vector<BatchRecord>& layout = store.layout(0);
    const LayoutFiles files = GenerateLayout(session, layout, 2, bench::Scratch(), nullptr);
    std::string program;
    std::vector<JoinedSpan> spans;
    JoinLayoutText(session, layout, files, program, &spans);
    const CutStock stock = LayoutStock(session, layout, spans, 2);
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
    for (auto _ : state) {
        const SimulationResult result = SimulateCut(checked, stock);
        benchmark::DoNotOptimize(result.removedVolume);
    }
    Counters(state, SimulateCut(checked, stock), checked);
}
BENCHMARK(BM_SimulateJoined500Stringers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
