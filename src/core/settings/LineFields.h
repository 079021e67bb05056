#pragma once
// The settings-line helpers shared by every settings and configuration file reader.

#include "settings/SettingsRead.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

// Removes all leading blanks, then the trailing blanks (never the first character).
// Only ' ' is a blank here; tabs are not.
void TrimBlanks(std::string& line);

// A settings line made ready for its key test: upper-cased (unless keepCase), blanks
// trimmed, tabs turned to blanks, and cut at the line end or at "[" (a comment).
std::string CleanSettingsLine(std::string_view raw, bool keepCase = false);

// One slot per letter of the letter set, by position: the text of that letter's value,
// or empty when the letter did not appear.
using LetterFields = std::array<std::optional<std::string>, 16>;

// Scans letter-tagged values ("X1.5 Y-2 N\"OAK 2X12\"") from value. letters holds at
// most 16 upper-case letters. A value is either a double-quoted text or the longest run
// of "0123456789+-."; scanning stops at the first character that is not a letter of
// the set. value keeps the unscanned rest.
LetterFields ScanLetterFields(std::string& value, std::string_view letters);

// Reads one of the shop's settings files whole (up to kMaxSettingsFileBytes) and hands its
// text to parse. A file that cannot be read fails on line 0 with the reason.
SettingsRead ReadSettingsFile(const std::filesystem::path& file,
                              const std::function<SettingsRead(std::string_view text)>& parse);

} // namespace torvelix
