#include "check/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace torvelix {
namespace {

// Every piece of work runs exactly once, whatever the count against the cores.
TEST(ParallelFor, RunsEachPieceOnce)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

// A piece that throws: the call throws it once all are done, the others still ran.
TEST(ParallelFor, AFailureComesBackOut)
{
    std::vector<std::atomic<int>> runs(50);
    EXPECT_THROW(ParallelFor(runs.size(),
                             [&](size_t i) {
                                 ++runs[i];
                                 if (i == 17)
                                     throw std::runtime_error("piece 17");
                             }),
                 std::runtime_error);
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

} // namespace
} // namespace torvelix
