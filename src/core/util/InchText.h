#pragma once
// Inches as a stair shop writes them: decimals ("7.375") or fractions ("7 3/8",
// "7-3/8", "3/8"), one reader for every length the operator types.

#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

// Reads a length in inches: an optional sign, then a decimal ("7.375", ".5", "7."),
// a fraction ("3/8") or a whole number and a proper fraction joined by blanks or one
// "-" ("7 3/8", "7-3/8"). Blanks around the text are ignored. Anything else, a zero
// denominator, or a value that is not finite gives nothing. Exponents are not inches
// anyone types and are refused.
std::optional<double> ParseInches(std::string_view text);

// A length as text that reads back as the same float: three decimals ("7.500") when they
// do, else the whole inches and the smallest fraction that does ("7 15/28" for 105 1/2 in
// over 14 rises), else three decimals. A page that shows "7.536" for 7.5357 reads 7.536
// back and its totals drift; the fraction keeps them as typed.
std::string ExactInchText(float value);

// The message for a length field whose text is not inches:
// "Rise Height: type inches as 7.375 or 7 3/8."
std::string InchTextMessage(std::string_view fieldName);

} // namespace torvelix
