// The board planner on jobs of a day (40 stringers: exact, within a second) and of a
// season (2,000 stringers: first fit with its bound, within ten seconds). The bound and
// how far the plan lies above it are reported as counters.
#include "batch/BoardPacking.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Twenty harder jobs of 40 stringers: lengths anywhere from 30 to 185 in, so that few
// layouts fill a board well; each job is timed, and how many the planner proved best.
void planUnevenBoards(benchmark::State& state)
{
    std::vector<Job> jobs;
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> length(30.0, 185.0);
        Job job;
        std::vector<BoardChoice> boards;
        for (double feet : {10.0, 12.0, 14.0, 16.0, 18.0, 20.0})
            boards.push_back({feet, std::min(12.0 * feet, 190.0), feet});
        job.choices.push_back(boards);
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
            job.items.push_back({0, std::round(length(random) * 1000.0) / 1000.0, random() % 3 == 0});
        jobs.push_back(job);
    }
    int proved = 0;
    double gap = 0.0;
    double slowest = 0.0;
    for (auto _ : state) {
        proved = 0;
        gap = 0.0;
        for (const Job& job : jobs) {
            const auto start = std::chrono::steady_clock::now();
            const PackResult result = PackBoards(job.items, job.choices);
            slowest = std::max(slowest,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            proved += result.optimal ? 1 : 0;
            gap = std::max(gap, 100.0 * (result.cost - result.bound) / result.bound);
        }
    }
    state.counters["jobs"] = static_cast<double>(jobs.size());
    state.counters["proved"] = proved;
    state.counters["worstGapPercent"] = gap;
    state.counters["slowestJobSeconds"] = slowest;
}
BENCHMARK(planUnevenBoards)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace torvelix
