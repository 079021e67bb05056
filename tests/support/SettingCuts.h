#pragma once
// What the tests of the two settings compare: a program's cuts as a set, the slide its
// first line names, and what must hold of any two settings of a one-setting program.

#include "check/ProgramCheck.h"
#include "check/TwoSettings.h"
#include "shared/PageCheck.h"
#include "shared/PageSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace torvelix::test {

// Every cutting move in table coordinates, rounded to 1/10000 in, sorted: a program's
// cuts as a set, whatever their order.
inline std::vector<std::array<long long, 10>> CutSet(const std::vector<TableMove>& moves)
{
    std::vector<std::array<long long, 10>> set;
    for (const TableMove& m : moves) {
        std::array<long long, 10> key{};
        for (int a = 0; a < 5; ++a) {
            key[static_cast<size_t>(a)] = std::llround(m.from[a] * 1e4);
            key[static_cast<size_t>(a + 5)] = std::llround(m.to[a] * 1e4);
        }
        set.push_back(key);
    }
    std::sort(set.begin(), set.end());
    return set;
}

// The slide a setting's first line names ("Slide the board 26.000 in", a pair's
// "Slide the boards 22.000 in"); -1 where it names none.
inline double SlideOf(const std::string& program)
{
    const size_t at = program.find("Slide the board");
    if (at == std::string::npos)
        return -1.0;
    return std::atof(program.c_str() + at + 15 + (program[at + 15] == 's' ? 1 : 0));
}

// The example shop's table ends at Y 192; its programs rise to 2 in between cuts.
inline constexpr double kExampleTableEnd = 192.0;
inline constexpr double kExampleClearance = 2.0;

// Two settings of the one-setting program full on the example shop: both name the same
// slide in their first lines, each checks clean on the table, and setting 1 with setting 2
// shifted back by the slide cut exactly full's cuts.
inline void ExpectSettingsCutTheOneSetting(const PageSession& session, const std::string& full,
                                           const std::string& one, const std::string& two, const std::string& name)
{
    const double slide = SlideOf(one);
    ASSERT_GT(slide, 0.0) << name;
    EXPECT_EQ(SlideOf(two), slide) << name;
    EXPECT_EQ(one.rfind("[Setting 1 of 2. Then: Slide the board", 0), 0u) << name;
    EXPECT_EQ(two.rfind("[Setting 2 of 2: Slide the board", 0), 0u) << name;
    const CheckShop shop = SessionCheckShop(session);
    for (const std::string* program : {&one, &two}) {
        const CheckResult check = CheckProgram(*program, shop);
        EXPECT_TRUE(check.ok()) << name << ": " << (check.firstError() ? check.firstError()->message : "");
        EXPECT_LE(check.figures.maxTableY, kExampleTableEnd + kTableTolerance) << name;
    }
    std::vector<TableMove> both = CuttingMoves(one, kExampleClearance, 0.0);
    const std::vector<TableMove> second = CuttingMoves(two, kExampleClearance, slide);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(CutSet(both), CutSet(CuttingMoves(full, kExampleClearance, 0.0))) << name;
}

} // namespace torvelix::test
