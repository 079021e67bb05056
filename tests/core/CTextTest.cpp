#include "util/CText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace torvelix {
namespace {

TEST(CFormat, WritesNumbersAsCDoes)
{
    struct Case {
        std::string got;
        std::string expected;
    } cases[] = {
        {cformat("%.3f", -0.0004), "-0.000"},
        {cformat("%-.3f", 2.5), "2.500"},
        {cformat("%4.3f", 75.0), "75.000"},
        {cformat("t%.d", 0), "t"},
        {cformat("t%.d", 7), "t7"},
        {cformat("a%4f", 0.0625f), "a0.062500"},
        {cformat("%.3f", 0.0005), "0.001"}, // 0.0005 is just above a half in binary
        {cformat("%.3f", 2.0625), "2.062"}, // an exact half rounds to even
        {cformat("%s", std::string(300, 'x').c_str()), std::string(300, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CFormat, IgnoresTheProcessLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(cformat("%.3f", 1.5), "1.500");
    EXPECT_DOUBLE_EQ(cStrtod("1.5"), 1.5);
    std::setlocale(LC_ALL, "C");
}

TEST(CParse, ReadsAsTheCLibraryReads)
{
    EXPECT_EQ(cStrtol("0x10", 0), 16);
    EXPECT_EQ(cStrtol("010", 0), 8);
    EXPECT_EQ(cStrtol(" 12abc", 0), 12);
    EXPECT_EQ(cAtoi("010"), 10);
    EXPECT_EQ(cAtoi("-7.9"), -7);
    EXPECT_EQ(cAtoi(""), 0);
    EXPECT_EQ(cAtoi("99999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(cStrtod("1.5E2"), 150.0);
    EXPECT_DOUBLE_EQ(cAtof("-.5x"), -0.5);
    EXPECT_DOUBLE_EQ(cAtof("1.2.3"), 1.2);
}

} // namespace
} // namespace torvelix
