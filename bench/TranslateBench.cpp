// The translation for another controller: a drilled pair of about 100 rises checked, written
// for each one-head controller and proven on read-back, in well under a page's Run (the
// target: 20 ms a controller, a tenth of the time a Run may take before it feels slow).

#include "shared/PageSession.h"
#include "shared/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace torvelix;

void BM_Translate100RiseBoxPair(benchmark::State& state, const char* controller)
{
    // The drilled golden pair of box stringers, 8 rises each.
    const fs::path golden = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_both_winder_nose_8_rises_drills";
    std::ifstream in(golden / "expected.tap", std::ios::binary);
    std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string repeated;
    // Twelve of the eight-rise program one after another: about 100 rises, 4,900 lines.
    for (int i = 0; i < 12; ++i)
        repeated += program;
    std::string problem;
    const ControllerProfile profile = FindControllerProfile(controller, fs::path(), problem).value();
    PageSession session;
    if (!ReadSettings(session, golden).ok) {
        state.SkipWithError("the golden shop does not read");
        return;
    }
    const CheckShop shop = SessionCheckShop(session);
    for (auto _ : state) {
        const Translation t = TranslateProgram(repeated, shop, profile);
        benchmark::DoNotOptimize(t.program.size());
    }
    const Translation t = TranslateProgram(repeated, shop, profile);
    state.counters["proven"] = t.ok ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(t.program.size());
}
BENCHMARK_CAPTURE(BM_Translate100RiseBoxPair, linuxcnc, "linuxcnc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Translate100RiseBoxPair, grbl, "grbl")->Unit(benchmark::kMillisecond);

} // namespace
