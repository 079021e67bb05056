// The batch page's heavy work: a lengths file for a job of 10,000 box and miter-rise
// records (20 layouts of 500) should take under 2 s and under 100 MB at its peak; a
// layout of 500 stringers generated and joined into one program under 1 s.

#include "Session.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "settings/SettingsLifecycle.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

fs::path Scratch()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("torvelix-batch-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void OpenShop(Session& session)
{
    const fs::path dir = Scratch();
    std::error_code ignored;
    fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / "setup.ini", dir / "setup.ini",
                  fs::copy_options::overwrite_existing, ignored);
    fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / "stringer.ini", dir / "stringer.ini",
                  fs::copy_options::overwrite_existing, ignored);
    ReadSettings(session, dir);
    session.recorder.setFile(dir / "sdraw.tmp");
}

// Box records of every bottom code in turn and miter-rise records of every cut, 12 to
// 16 rises, in layouts of 500.
std::string JobLines(int layouts, int perLayout)
{
    static const char* boxBottoms[] = {"CSFWN", "STD/OPEN", "OPEN/STD", "WINDER", "STD", "CSFWN/WINDER"};
    static const char* miterBottoms[] = {"STD", "BN", "NONE", "LONGCUT"};
    static const char* miterTops[] = {"REG", "NONE", "WRAP", "CUT"};
    std::string text = "Job,Layout,Route,...\n";
    for (int layout = 1; layout <= layouts; ++layout)
        for (int i = 0; i < perLayout; ++i) {
            const int rises = 12 + i % 5;
            if (i % 2 == 0)
                text += "J" + std::to_string(i) + "," + std::to_string(layout) + ",R,0,16,PAIR,7.375,10.25," +
                        std::to_string(rises) + ",POINTS," + boxBottoms[i % 6] + ",*,2.5,*,*,*,1,C,L,S,X,*,N,M\n";
            else
                text += "M" + std::to_string(i) + "," + std::to_string(layout) + ",R,1,16,RH,7.25,10.5," +
                        std::to_string(rises) + "," + miterTops[i % 4] + "," + miterBottoms[i % 4] +
                        ",3.5,*,*,*,*,1,C,L,S,X,*,N,M\n";
        }
    return text;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_LengthsFile10000Records(benchmark::State& state)
{
    Session session;
    OpenShop(session);
    const fs::path job = Scratch() / "job.csv";
    std::ofstream(job, std::ios::binary) << JobLines(20, 500);
    for (auto _ : state) {
        const LengthsFileResult result = WriteLengthsFile(session, job);
        if (!result.written)
            state.SkipWithError("no lengths file");
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LengthsFile10000Records)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Layout500GeneratedAndJoined(benchmark::State& state)
{
    Session session;
    OpenShop(session);
    const fs::path job = Scratch() / "layout.csv";
    std::ofstream(job, std::ios::binary) << JobLines(1, 500);
    WriteLengthsFile(session, job);
    BatchStore store;
    ReadJobFile(Scratch() / "layout_Lengths.csv", store);
    const std::vector<BatchRecord>& layout = store.layout(0);
    for (auto _ : state) {
        const LayoutFiles files = GenerateLayout(session, layout, 0, Scratch(), nullptr);
        if (!JoinLayoutProgram(session, layout, files, Scratch() / "stringer.tap").empty())
            state.SkipWithError("not joined");
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Layout500GeneratedAndJoined)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Layout500JoinedOnly(benchmark::State& state)
{
    Session session;
    OpenShop(session);
    const fs::path job = Scratch() / "layout.csv";
    std::ofstream(job, std::ios::binary) << JobLines(1, 500);
    WriteLengthsFile(session, job);
    BatchStore store;
    ReadJobFile(Scratch() / "layout_Lengths.csv", store);
    const std::vector<BatchRecord>& layout = store.layout(0);
    const LayoutFiles files = GenerateLayout(session, layout, 0, Scratch(), nullptr);
    for (auto _ : state)
        if (!JoinLayoutProgram(session, layout, files, Scratch() / "stringer.tap").empty())
            state.SkipWithError("not joined");
}
BENCHMARK(BM_Layout500JoinedOnly)->Unit(benchmark::kMillisecond);

} // namespace
