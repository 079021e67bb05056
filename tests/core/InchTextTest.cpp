#include "util/InchText.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvelix {
namespace {

TEST(InchText, ReadsDecimalsFractionsAndMixedNumbers)
{
    struct Case {
        std::string text;
        std::optional<double> inches;
    } cases[] = {
        {"7.375", 7.375},
        {"7", 7.0},
        {".5", 0.5},
        {"7.", 7.0},
        {"3/8", 0.375},
        {"15/16", 0.9375},
        {"9/8", 1.125}, // a lone fraction may be improper
        {"7 3/8", 7.375},
        {"7  3/8", 7.375},
        {"7\t3/8", 7.375},
        {"7-3/8", 7.375},
        {"  7 3/8  ", 7.375},
        {"+1/2", 0.5},
        {"-1 1/2", -1.5},
        {"-7-3/8", -7.375},
        {"-.25", -0.25},
        {"0", 0.0},
        {"0/4", 0.0},
        {"00012.500", 12.5},
        // fractions a tape does not mark: read exactly, not to the nearest sixteenth
        {"1/3", 0.33333333333333331},
        {"7 1/3", 7.333333333333333},
        {"5/32", 0.15625},
        {"7 5/32", 7.15625},
        {"7/64", 0.109375},
        {"10-7/64", 10.109375},
        {"13/100", 0.13},
        {"2 13/100", 2.13},
        {"-1 2/3", -1.6666666666666667},
        // rubbish
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"7.375in", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"7 3", std::nullopt},
        {"7 /8", std::nullopt},
        {"7 3/", std::nullopt},
        {"/8", std::nullopt},
        {"3/8/2", std::nullopt},
        {"7 - 3/8", std::nullopt},
        {"7--3/8", std::nullopt},
        {"7.5 1/2", std::nullopt}, // the whole part of a mixed number is whole inches
        {"7 9/8", std::nullopt},   // a mixed number's fraction is proper
        {"7 3/8 1/2", std::nullopt},
        {"1e3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"7,5", std::nullopt},
        // a zero denominator and overflow
        {"1/0", std::nullopt},
        {"7 0/0", std::nullopt},
        {std::string(400, '9'), std::nullopt},
        {"1/" + std::string(400, '9'), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> read = ParseInches(c.text);
        ASSERT_EQ(read.has_value(), c.inches.has_value()) << '"' << c.text << '"';
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.inches) << '"' << c.text << '"';
        }
    }
}

TEST(InchText, DecimalsReadAsTheSettingsReadersReadThem)
{
    // The same double strtod gives, so a typed 7.375 makes the same program as before.
    EXPECT_EQ(ParseInches("10.25").value(), 10.25);
    EXPECT_EQ(ParseInches("0.1875").value(), 0.1875);
    // 10.25 and 0.1875 are exact in binary, but 149.98 is not, so this line is the one that
    // catches a reader rounding differently from the compiler's own literal. EXPECT_EQ allows no
    // difference, unlike the EXPECT_DOUBLE_EQ of the table.
    EXPECT_EQ(ParseInches("149.98").value(), 149.98);
}

TEST(InchText, ExactTextReadsBackAsTheSameValue)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {7.5f, "7.500"},                     // three decimals whenever they are exact
        {7.375f, "7.375"},
        {0.125f, "0.125"},
        {-0.25f, "-0.250"},
        {7.1875f, "7 3/16"},                 // 7.188 would read back as 7.188
        {ToFloat(105.5 / 14.0), "7 15/28"},  // 105 1/2 in over 14 rises: 211/28
        {ToFloat(100.0 / 3.0), "33 1/3"},
        {ToFloat(1.0 / 3.0), "1/3"},
        {ToFloat(-7.0 - 3.0 / 16.0), "-7 3/16"},
        {7.5357f, "7.536"},                  // no fraction of it: three decimals as before
    };
    for (const Case& c : cases) {
        const std::string text = ExactInchText(c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
    // Whatever is shown for a fraction reads back as the same float.
    for (int rises = 2; rises <= 30; ++rises) {
        for (double total : {105.5, 100.0 + 5.0 / 8.0, 143.0 + 3.0 / 16.0}) {
            const float rise = ToFloat(total / rises);
            const std::optional<double> read = ParseInches(ExactInchText(rise));
            ASSERT_TRUE(read) << ExactInchText(rise);
            EXPECT_EQ(ToFloat(*read), rise) << total << " over " << rises << ": " << ExactInchText(rise);
        }
    }
}

TEST(InchText, MessageNamesTheField)
{
    EXPECT_EQ(InchTextMessage("Rise Height"), "Rise Height: type inches as 7.375 or 7 3/8.");
}

} // namespace
} // namespace torvelix
