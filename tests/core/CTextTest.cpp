#include "util/CText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace torvelix {
namespace {

TEST(CFormat, WritesNumbersAsCDoes)
{
    struct Case {
        std::string got;
        std::string expected;
    } cases[] = {
        {CFormat("%.3f", -0.0004), "-0.000"},
        {CFormat("%-.3f", 2.5), "2.500"},
        {CFormat("%4.3f", 75.0), "75.000"},
        {CFormat("t%.d", 0), "t"},
        {CFormat("t%.d", 7), "t7"},
        {CFormat("a%4f", 0.0625f), "a0.062500"},
        {CFormat("%.3f", 0.0005), "0.001"}, // 0.0005 is just above a half in binary
        {CFormat("%.3f", 2.0625), "2.062"}, // an exact half rounds to even
        {CFormat("%s", std::string(300, 'x').c_str()), std::string(300, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CFormat, IgnoresTheProcessLocale)
{
    // scripts/install-deps.sh generates de_DE.UTF-8.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    struct BackToC {
        ~BackToC() { std::setlocale(LC_ALL, "C"); }
    } backToC;
    // The locale is in force: the C library itself writes and reads a decimal comma.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    char local[32];
    std::snprintf(local, sizeof local, "%.3f", 1.5);
    ASSERT_STREQ(local, "1,500");
    EXPECT_EQ(std::strtod("1,25", nullptr), 1.25);

    EXPECT_EQ(CFormat("%.3f", 1.5), "1.500");
    EXPECT_EQ(CFormat("X%.3f Y%.3f", -7.375, 10.25), "X-7.375 Y10.250");
    std::string fast;
    AppendFixed3(fast, 1.5);
    EXPECT_EQ(fast, "1.500");
    EXPECT_DOUBLE_EQ(CStrtod("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(CAtof("7.375"), 7.375);
    EXPECT_DOUBLE_EQ(CStrtod("1,5"), 1.0); // a comma ends a number, as in the C locale
}

TEST(CParse, ReadsAsTheCLibraryReads)
{
    EXPECT_EQ(CStrtol("0x10", 0), 16);
    EXPECT_EQ(CStrtol("010", 0), 8);
    EXPECT_EQ(CStrtol(" 12abc", 0), 12);
    EXPECT_EQ(CAtoi("010"), 10);
    EXPECT_EQ(CAtoi("-7.9"), -7);
    EXPECT_EQ(CAtoi(""), 0);
    EXPECT_EQ(CAtoi("99999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(CStrtod("1.5E2"), 150.0);
    EXPECT_DOUBLE_EQ(CAtof("-.5x"), -0.5);
    EXPECT_DOUBLE_EQ(CAtof("1.2.3"), 1.2);
}

} // namespace
} // namespace torvelix

namespace torvelix {
namespace {

// The motion lines' fast number words must be what "%.3f" writes, to the last digit:
// exact halves, values near a rounding boundary, negatives that round to zero, floats
// as the writer holds them.
TEST(CFormat, FastThreeDecimalsEqualPrintf)
{
    std::vector<double> values = {0.0, -0.0, 0.0005, -0.0005, 0.0004, -0.0004, 2.0625, -2.0625, 1.0005,
                                  0.7495, 12.34550, 1e9, -1e9, 123456.7895, 3e-320, 1e300};
    for (int i = -400; i <= 400; ++i)
        values.push_back(i / 16.0); // binary-exact halves of the last digit: round to even
    uint64_t state = 20261215;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double spread = static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
        const double value = (spread - 0.5) * 400.0;
        values.push_back(value);
        values.push_back(static_cast<float>(value));
        values.push_back(std::round(value * 2000.0) / 2000.0); // exact halves of the last digit
        // floats of every size, from below a thousandth to beyond 10^15
        const int exponent = static_cast<int>(state % 120) - 70;
        values.push_back(static_cast<float>(std::ldexp(spread + 0.5, exponent)));
        values.push_back(-static_cast<float>(std::ldexp(spread + 0.5, exponent)));
    }
    for (float edge : {9.99999e14f, 1e15f, 1.0000001e15f, 1.0e-45f, 3.4028235e38f, 0.0625f, -0.0625f, 0.0005f})
        values.push_back(edge);
    for (double value : values) {
        std::string fast;
        AppendFixed3(fast, value);
        ASSERT_EQ(fast, CFormat("%.3f", value)) << value;
    }
}

} // namespace
} // namespace torvelix
