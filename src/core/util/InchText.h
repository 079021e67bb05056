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

// The message for a length field whose text is not inches:
// "Rise Height: type inches as 7.375 or 7 3/8."
std::string InchTextMessage(std::string_view fieldName);

} // namespace torvelix
