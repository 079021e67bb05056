// The board planner on jobs of a day (40 stringers: exact, within a second) and of a
// season (2,000 stringers: first fit with its bound, within ten seconds). The bound and
// how far the plan lies above it are reported as counters.
#include "batch/BoardPacking.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace torvelix {
namespace {

struct Job {
    std::vector<PackItem> items;
    std::vector<std::vector<BoardChoice>> choices;
};

// Stringers of 3 to 16 rises (about 35 to 190 in), a third of them pairs, in two
// materials, on 10 to 20 ft boards over a 190 in reach.
Job shopJob(int count)
{
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> rises(3, 14);
    Job job;
    for (int g = 0; g < 2; ++g) {
        std::vector<BoardChoice> boards;
        for (double feet : {10.0, 12.0, 14.0, 16.0, 18.0, 20.0})
            boards.push_back({feet, std::min(12.0 * feet, 190.0), feet});
        job.choices.push_back(boards);
    }
    for (int i = 0; i < count; ++i) {
        const double length = 12.6 * rises(random) + static_cast<double>(random() % 1000) / 1000.0;
        job.items.push_back({static_cast<int>(random() % 2), length, random() % 3 == 0});
    }
    return job;
}

void planBoards(benchmark::State& state)
{
    const Job job = shopJob(static_cast<int>(state.range(0)));
    PackResult result;
    for (auto _ : state) {
        result = PackBoards(job.items, job.choices);
        benchmark::DoNotOptimize(result);
    }
    state.counters["feet"] = result.feet;
    state.counters["bound"] = result.bound;
    state.counters["lengthBound"] = result.lengthBound;
    state.counters["gapPercent"] = result.bound > 0.0 ? 100.0 * (result.cost - result.bound) / result.bound : 0.0;
    state.counters["optimal"] = result.optimal ? 1 : 0;
}
BENCHMARK(planBoards)->Arg(40)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvelix
