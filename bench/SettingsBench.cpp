// Start-up reads both settings files before the window shows; they should cost well
// under a millisecond together.

#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "settings/StringerFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void ReadExampleShop(benchmark::State& state)
{
    for (auto _ : state) {
        torvelix::PageSession session;
        auto load = torvelix::ReadSettings(session, TORVELIX_EXAMPLES_DIR "/shop");
        benchmark::DoNotOptimize(load.ok);
    }
}
BENCHMARK(ReadExampleShop)->Unit(benchmark::kMicrosecond);

void FormatFullStringerFile(benchmark::State& state)
{
    // Filled to kMaxMaterials and kMaxFixtures before the timed loop, so the figure covers the
    // longest lists and formatting alone.
    torvelix::StringerSettings settings;
    for (size_t i = 0; i < torvelix::kMaxMaterials; ++i)
        settings.materials.push_back({"MATERIAL", 11.25f, 1.5f, 1.5f, 0.0f, 250, 120, 200, 150,
                                      60, 2, 1, 1, 3, 0});
    for (size_t i = 0; i < torvelix::kMaxFixtures; ++i)
        settings.fixtures.push_back({"FIXTURE", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(torvelix::FormatStringerFile(settings));
}
BENCHMARK(FormatFullStringerFile)->Unit(benchmark::kMicrosecond);

// A setup.ini of 1 MB of plain PASSWORD lines (about 55,000 of them), read as the start
// and check-settings read it: each line is taken, the last one is digested once. Well
// under a second (a digest is about a tenth of one).
void ReadSetupOfOneMegabyteOfPasswords(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "torvelix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path shop = pattern;
    fs::copy_file(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini", shop / "stringer.ini");
    std::string text = "[MACHINE SETUP]\r\n";
    for (int i = 0; text.size() < 1024 * 1024 - 40; ++i)
        text += "PASSWORD=TREADS" + std::to_string(i) + "\r\n";
    std::ofstream(shop / "setup.ini", std::ios::binary) << text;
    for (auto _ : state) {
        torvelix::PageSession session;
        auto load = torvelix::ReadSettings(session, shop);
        if (!load.ok)
            state.SkipWithError(load.detail.c_str());
        benchmark::DoNotOptimize(session.setup.password);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    fs::remove_all(shop);
}
BENCHMARK(ReadSetupOfOneMegabyteOfPasswords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
