#pragma once
// The window's status line after a Run: what was written, in the operator's words.

#include <filesystem>
#include <string>
#include <string_view>

namespace torvelix {

// "Wrote stringer.tap — 12 rises, 149.980 in" and, when the program check gave a
// verdict, ", check OK".
std::string PageRunStatus(const std::filesystem::path& program, int rises, double materialLength,
                          std::string_view checkVerdict = {});

// "Wrote stringer.tap — layout 3, 4 stringers, 7 boards" and the check's verdict likewise.
std::string BatchRunStatus(const std::filesystem::path& program, int layout, int stringers, int boards,
                           std::string_view checkVerdict = {});

} // namespace torvelix
