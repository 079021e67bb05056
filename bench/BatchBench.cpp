// The batch page's heavy work, at the job file's full scale: a lengths file of 250,000
// records (500 layouts of 500) under 2 s wall and 100 MB at its peak, of 10,000 under
// 0.1 s; a run of one 500-stringer layout (generated, joined, the job file saved) under
// 0.5 s wall and 50 MB, whether the job file holds 500 records or 100,000 (stringers of
// one rise: 500 stairs of 12 rises lie beyond what a program may reach); the joined
// program no more than 3 times what writing its lines with snprintf + fwrite costs; a
// page command of 100 rises about two generations (the file and the preview).
// Run one benchmark at a time (--benchmark_filter) for its own peak_MB.

#include "BenchShop.h"
#include "CliOperator.h"
#include "PageCommand.h"
#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "pages/BatchPageController.h"
#include "shared/PageCheck.h"
#include "util/CText.h"
#include "settings/SettingsLifecycle.h"
#include "stringers/box/BoxStringer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

using bench::OpenShop;
using bench::Scratch;

// How the records of a benchmark's job file are made.
enum class Stringers {
    // Box records of every bottom code in turn and miter-rise records of every cut, 12
    // to 16 rises, alternately: stairs as a shop makes them.
    Stairs,
    // Box pairs of one rise with every top and bottom code, and every fifth a miter
    // rise of one rise: 500 of them laid along the table end within the 10,000 inches a
    // program may reach (500 stairs of 12 rises would run 80,000 inches and are refused).
    OneRise,
};

// Layouts of perLayout records, written line by line so that making the file does not
// raise the benchmark's peak memory.
void WriteJobFile(const fs::path& path, int layouts, int perLayout, Stringers stringers = Stringers::Stairs)
{
    static const char* boxBottoms[] = {"CSFWN", "STD/OPEN", "OPEN/STD", "WINDER", "STD", "CSFWN/WINDER"};
    static const char* boxTops[] = {"POINTS", "WINDER", "FLUSH"};
    static const char* miterBottoms[] = {"STD", "BN", "NONE", "LONGCUT"};
    static const char* miterTops[] = {"REG", "NONE", "WRAP", "CUT"};
    std::ofstream out(path, std::ios::binary);
    out << "Job,Layout,Route,...\n";
    for (int layout = 1; layout <= layouts; ++layout)
        for (int i = 0; i < perLayout; ++i) {
            const bool oneRise = stringers == Stringers::OneRise;
            const int rises = oneRise ? 1 : 12 + i % 5;
            const bool box = oneRise ? i % 5 != 4 : i % 2 == 0;
            if (box)
                out << "J" << i << "," << layout << ",R,0,16,PAIR,7.375,10.25," << rises << ","
                    << (oneRise ? boxTops[i % 3] : "POINTS") << "," << boxBottoms[i % 6]
                    << ",*,2.5,*,*,*,1,C,L,S,X,*,N,M\n";
            else
                out << "M" << i << "," << layout << ",R,1,16,RH,7.25,10.5," << rises << "," << miterTops[i % 4]
                    << "," << miterBottoms[i % 4] << ",3.5,*,*,*,*,1,C,L,S,X,*,N,M\n";
        }
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void LengthsFile(benchmark::State& state, int layouts, int perLayout, const char* name)
{
    PageSession session;
    OpenShop(session);
    const fs::path job = Scratch() / name;
    WriteJobFile(job, layouts, perLayout);
    for (auto _ : state) {
        const LengthsFileResult result = WriteLengthsFile(session, job);
        if (!result.written)
            state.SkipWithError("no lengths file");
    }
    state.counters["records"] = layouts * perLayout;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_LengthsFile10000Records(benchmark::State& state) { LengthsFile(state, 20, 500, "job10k.csv"); }
BENCHMARK(BM_LengthsFile10000Records)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LengthsFile250000Records(benchmark::State& state) { LengthsFile(state, 500, 500, "job250k.csv"); }
BENCHMARK(BM_LengthsFile250000Records)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Every record a stringer of its own (rise and run differ), so none is computed once for
// many: the cost of one measure-only length.
void BM_LengthsFile2000DistinctRecords(benchmark::State& state)
{
    PageSession session;
    OpenShop(session);
    const fs::path job = Scratch() / "distinct.csv";
    {
        std::ofstream out(job, std::ios::binary);
        for (int i = 0; i < 2000; ++i)
            out << "D" << i << ",1,R,0,16,PAIR," << CFormat("%.3f", 7.0 + i * 0.0005) << ","
                << CFormat("%.3f", 10.0 + i * 0.0007) << "," << 12 + i % 5 << ",POINTS,STD/OPEN,*,2.5,*,*,*,1,C,L,S,X,*,N,M\n";
    }
    for (auto _ : state)
        if (!WriteLengthsFile(session, job).written)
            state.SkipWithError("no lengths file");
    state.counters["per_record_us"] = benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_LengthsFile2000DistinctRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A job file of layouts of 500 with lengths, read into a store.
void ReadLayouts(PageSession& session, BatchStore& store, int layouts, const char* name)
{
    const fs::path job = Scratch() / name;
    WriteJobFile(job, layouts, 500, Stringers::OneRise);
    WriteLengthsFile(session, job);
    ReadJobFile(LengthsFilePath(job), store);
}

// The batch page's Run of one layout, as the command line's batch command does it: its
// stringers generated into their program files, the program joined and checked, written,
// the layout marked Finished, the job file saved and the layout drawn again.
void LayoutRun(benchmark::State& state, int layouts, const char* name)
{
    PageSession session;
    OpenShop(session);
    session.setup.autorunPath.clear(); // the program goes to its own file: no job list
    session.setup.printLabels = 0;
    const fs::path job = Scratch() / name;
    WriteJobFile(job, layouts, 500, Stringers::OneRise);
    WriteLengthsFile(session, job);
    std::ostringstream err;
    CliOperator op(err, Scratch() / "stringer.tap");
    // 500 stringers do not fit on one board of the table: the check finds that, and
    // the program is written all the same (the command line's --force).
    op.setForce(true);
    WindowCalls window;
    BatchPageController page(session, window, op);
    const JobFileResult read = ReadJobFile(LengthsFilePath(job), page.batch().store);
    if (read.result != 1) {
        state.SkipWithError(("job file not read: " + read.message + " " + read.detail).c_str());
        return;
    }
    page.activate();
    const double before = PeakMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        for (BatchRecord& record : page.batch().store.layout(0))
            record.runFlag = kRunFlagRun; // run again each time
        page.selectLine(0);
        state.ResumeTiming();
        if (!page.run()) {
            state.SkipWithError(("not run: " + err.str()).c_str());
            break;
        }
    }
    state.counters["records_in_file"] = layouts * 500;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["grown_MB"] = PeakMegabytes() - before;
}

void BM_Layout500RunJobOf500(benchmark::State& state) { LayoutRun(state, 1, "run500.csv"); }
BENCHMARK(BM_Layout500RunJobOf500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Layout500RunJobOf100000(benchmark::State& state) { LayoutRun(state, 200, "run100k.csv"); }
BENCHMARK(BM_Layout500RunJobOf100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The join against its baseline: the same lines formatted with snprintf and written with
// fwrite. ratio = join / baseline (the target is at most 3).
void BM_Layout500JoinAgainstSnprintfFwrite(benchmark::State& state)
{
    PageSession session;
    OpenShop(session);
    BatchStore store;
    ReadLayouts(session, store, 1, "join.csv");
    const std::vector<BatchRecord>& layout = store.layout(0);
    const LayoutFiles files = GenerateLayout(session, layout, 0, Scratch(), nullptr);
    const fs::path joined = Scratch() / "stringer.tap";
    if (!JoinLayoutProgram(session, layout, files, joined).empty())
        state.SkipWithError("not joined");
    std::vector<std::string> lines;
    {
        std::ifstream in(joined, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - (line.empty() || line.back() != '\r' ? 0 : 1)));
    }
    using Clock = std::chrono::steady_clock;
    double joinSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!JoinLayoutProgram(session, layout, files, joined).empty())
            state.SkipWithError("not joined");
        joinSeconds += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        std::FILE* out = std::fopen((Scratch() / "baseline.tap").c_str(), "wb");
        char buffer[512];
        for (const std::string& line : lines) {
            const int length = std::snprintf(buffer, sizeof buffer, "%s\r\n", line.c_str());
            std::fwrite(buffer, 1, static_cast<size_t>(length), out);
        }
        std::fclose(out);
        baselineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["join_ms"] = joinSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baselineSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = baselineSeconds > 0 ? joinSeconds / baselineSeconds : 0;
}
BENCHMARK(BM_Layout500JoinAgainstSnprintfFwrite)->Unit(benchmark::kMillisecond)->Iterations(20);

// A box page command's cost per rise against the cost per rise of what one Run must do:
// generate the program once (in memory), check it, and generate once for the preview.
// About 1 (counter runs) when the command generates once for the file and once for the
// preview (writing the file adds a little); each further generation for the preview would
// add about a quarter. Per rise, as the difference between 100 rises (the most a page
// takes) and 1, so that reading the shop and starting the command drop out.
void BM_PageCommandBox100Rises(benchmark::State& state)
{
    const fs::path dir = Scratch();
    PageSession shop;
    OpenShop(shop);
    using Clock = std::chrono::steady_clock;
    const auto command = [&dir](int rises) {
        const std::vector<std::string> options = {"--rises", std::to_string(rises), "--rise", "7.5", "--run", "10",
                                                  "--material", "0", "--fixture", "0", "-o",
                                                  (dir / "page.tap").string()};
        std::ostringstream out;
        std::ostringstream err;
        const auto start = Clock::now();
        // 100 rises run off the table: the check says so, and the program is written all
        // the same (--force).
        const int status = RunPageCommand(dir, "box", options, out, err, /*force*/ true);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return std::make_pair(status == 0 ? seconds : -1.0, err.str());
    };
    const auto parts = [](int rises) {
        PageSession session;
        OpenShop(session);
        StairJob& job = session.pages.box;
        job.rises = rises;
        job.riseHeight = 7.5f;
        job.run = 10.0f;
        job.material = 0;
        job.fixture = 0;
        const auto start = Clock::now();
        const std::optional<std::string> program = GenerateIntoMemory(session.writer, [&](const fs::path& file) {
            const BoxOutlineProgram outline = GenerateBoxOutline(session, job, {.file = file});
            if (!outline)
                return false;
            GenerateBoxCutoffs(session, job, outline.cut, {.file = file});
            return session.writer.lastFileRunOk();
        });
        if (program)
            CheckSessionProgram(session, *program);
        GenerateBoxCutoffs(session, job, GenerateBoxOutline(session, job, {}).cut, {});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return program ? seconds : -1.0;
    };
    double commandSeconds = 0;
    double partsSeconds = 0;
    for (auto _ : state) {
        const auto [many, manyErr] = command(100);
        const auto [one, oneErr] = command(1);
        if (many < 0 || one < 0) {
            state.SkipWithError((manyErr + oneErr).c_str());
            break;
        }
        commandSeconds += many - one;
        state.PauseTiming();
        const double partsMany = parts(100);
        const double partsOne = parts(1);
        state.ResumeTiming();
        if (partsMany < 0 || partsOne < 0) {
            state.SkipWithError("the program could not be generated in memory");
            break;
        }
        partsSeconds += partsMany - partsOne;
    }
    const double per = 1000.0 / static_cast<double>(state.iterations());
    state.counters["command_ms"] = commandSeconds * per;
    state.counters["parts_ms"] = partsSeconds * per;
    state.counters["runs"] = partsSeconds > 0 ? commandSeconds / partsSeconds : 0;
}
BENCHMARK(BM_PageCommandBox100Rises)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
