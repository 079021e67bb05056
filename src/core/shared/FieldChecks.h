#pragma once
// The number checks of the pages' edits.

#include "shared/PageFields.h"
#include "util/Limits.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

// Unsigned: only digits and "." and the text read as a real is 0 or more. Signed: only
// digits, "-" and ".". An empty text passes (it reads as 0); nothing else is tested, so
// "1.2.3" passes and reads as 1.2.
bool CheckNumberText(std::string_view text, bool isSigned);

// The messages a bad field gives, filled with its label.
inline constexpr const char* kPositiveNumberMessage = "%s must be a positive number.";
inline constexpr const char* kNumberMessage = "%s must be a number.";
// The same, on the pages whose rule asks for numbers above 0 (Miter Rise, Open Rise).
inline constexpr const char* kMustBePositiveMessage = "%s must be positive.";

// A length field's text: inches as a decimal or a fraction ("7.375", "7 3/8", "7-3/8",
// "3/8"), an empty text 0. Nothing when the text is not inches.
std::optional<double> ReadInchesText(std::string_view text);

// A number typed into a configuration dialog: a length in inches as the pages read them
// ("0.5", "1/2"), another number (an angle) as before. The value, or nothing with problem
// saying why: the inch message for text that is not inches, "" for other text that is
// no number (the dialog has its own words for that).
std::optional<double> ReadDialogNumber(std::string_view text, std::string_view label, bool inches,
                                       std::string& problem);

// The range a page field's value must lie in; nothing for a field without one.
std::optional<Limit> FieldLimit(FieldId id);

// The message for value in the field ("Rise Height must be between 1 and 24 inches."),
// or "" when the value may stand. A 0 in the number of rises, the rise or the run is
// let through: it is a job not yet entered, which a Run refuses with its own message.
std::string FieldRangeProblem(FieldId id, std::string_view label, double value);

} // namespace torvelix
