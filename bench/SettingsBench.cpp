// Start-up reads both settings files before the window shows; they should cost well
// under a millisecond together.

#include "Session.h"
#include "settings/SettingsLifecycle.h"
#include "settings/StringerFile.h"

#include <benchmark/benchmark.h>

namespace {

void ReadExampleShop(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh Session each pass means no read starts from settings an earlier pass left
        // behind; building and destroying it counts in the time.
        torvelix::Session session;
        auto load = torvelix::ReadSettings(session, TORVELIX_EXAMPLES_DIR "/shop");
        // Using the result keeps the optimiser from dropping work whose outcome nothing else
        // reads.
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

} // namespace
