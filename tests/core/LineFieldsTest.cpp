#include "settings/LineFields.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

TEST(TrimBlanks, RemovesLeadingAndTrailingBlanksOnly)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"  TABLE=X1  ", "TABLE=X1"},
        {"\tTABLE=X1", "\tTABLE=X1"},       // a tab is not a blank
        {"TABLE=X1 \n", "TABLE=X1 \n"},     // the line end shields the blanks before it
        {"     ", ""},
        {"", ""},
        {"A", "A"},
        {" A\t ", "A\t"},
    };
    for (const Case& c : cases) {
        std::string line = c.in;
        TrimBlanks(line);
        EXPECT_EQ(line, c.out) << "input [" << c.in << "]";
    }
}

TEST(ScanLetterFields, ReadsLetterTaggedValues)
{
    struct Case {
        std::string value;
        std::string letters;
        std::vector<std::pair<size_t, std::string>> present; // slot, text
        std::string rest;
    } cases[] = {
        {"X1.5 Y-2 W60", "XYWHB", {{0, "1.5"}, {1, "-2"}, {2, "60"}}, ""},
        {"x1 y2", "XYWHB", {}, "x1 y2"},                       // letters are matched as given
        {"W60 X-2.5 [note", "XYWHB", {{0, "-2.5"}, {2, "60"}}, ""},
        {"X1.5E2", "XYWHB", {{0, "1.5"}}, "E2"},               // E is no letter of the set
        {" ,\tX 3", "XY", {{0, "3"}}, ""},                     // blanks after the letter
        {"N\"OAK 2X12\"  W11.25 T1.5", "NWT", {{0, "OAK 2X12"}, {1, "11.25"}, {2, "1.5"}}, ""},
        {"N\"NO CLOSE", "N", {{0, "NO CLOSE"}}, ""},           // unclosed quote takes the rest
        {"T A45", "DTA", {{1, ""}, {2, "45"}}, ""},            // bare letter: empty value
        {"X1 X2", "X", {{0, "2"}}, ""},                        // the last value of a letter wins
        {"X1\nY2", "XY", {{0, "1"}}, ""},                      // cut at the line end
        {"X1, Y2", "XY", {{0, "1"}}, ", Y2"},                  // a comma only leads
        {"N\"A[B\" X1", "NX", {{0, "A"}}, ""},                 // "[" ends the text first
    };
    for (const Case& c : cases) {
        std::string value = c.value;
        LetterFields slots = ScanLetterFields(value, c.letters);
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            auto expected = std::find_if(c.present.begin(), c.present.end(),
                                         [slot](const auto& p) { return p.first == slot; });
            if (expected == c.present.end()) {
                EXPECT_FALSE(slots[slot].has_value()) << c.value << " slot " << slot;
            } else {
                ASSERT_TRUE(slots[slot].has_value()) << c.value << " slot " << slot;
                EXPECT_EQ(*slots[slot], expected->second) << c.value << " slot " << slot;
            }
        }
        EXPECT_EQ(value, c.rest) << c.value;
    }
}

} // namespace
} // namespace torvelix
