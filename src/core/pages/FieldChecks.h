#pragma once
// The number checks of the pages' edits.

#include <string_view>

namespace torvelix {

// Unsigned: only digits and "." and the text read as a real is 0 or more. Signed: only
// digits, "-" and ".". An empty text passes (it reads as 0); nothing else is tested, so
// "1.2.3" passes and reads as 1.2.
bool CheckNumberText(std::string_view text, bool isSigned);

// The messages a bad field gives, filled with its label.
inline constexpr const char* kPositiveNumberMessage = "%s must be a positive number.";
inline constexpr const char* kNumberMessage = "%s must be a number.";

} // namespace torvelix
