#include "stair/StairFigures.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

TEST(StairFigures, WorkedStairs)
{
    struct Case {
        int rises;
        double rise, run;
        int treads;
        double totalRise, totalRun, pitchDegrees, pitchLength, twoRPlusT;
    } cases[] = {
        // 14 rises of 7.5 on 10 in treads: 105 in floor to floor, 13 treads.
        {14, 7.5, 10.0, 13, 105.0, 130.0, 36.869898, 167.107750, 25.0},
        // A 45 degree stair.
        {3, 8.0, 8.0, 2, 24.0, 16.0, 45.0, 28.844410, 24.0},
        // One rise has no tread: its pitch length is its height.
        {1, 7.0, 11.0, 0, 7.0, 0.0, 32.471192, 7.0, 25.0},
    };
    for (const Case& c : cases) {
        const StairFigures f = ComputeStairFigures(c.rises, c.rise, c.run);
        EXPECT_EQ(f.rises, c.rises);
        EXPECT_EQ(f.treads, c.treads);
        EXPECT_DOUBLE_EQ(f.totalRise, c.totalRise);
        EXPECT_DOUBLE_EQ(f.totalRun, c.totalRun);
        EXPECT_NEAR(f.pitchDegrees, c.pitchDegrees, 1e-6);
        EXPECT_NEAR(f.pitchLength, c.pitchLength, 1e-6);
        EXPECT_DOUBLE_EQ(f.twoRPlusT, c.twoRPlusT);
    }
}

TEST(StairFigures, NoRisesGiveNoStair)
{
    const StairFigures f = ComputeStairFigures(0, 7.5, 10.0);
    EXPECT_EQ(f.treads, 0);
    EXPECT_EQ(f.totalRise, 0.0);
    EXPECT_EQ(f.pitchLength, 0.0);
}

} // namespace
} // namespace torvelix
