#pragma once
// Reading and writing stringer.ini.

#include "settings/SettingsRead.h"
#include "settings/StringerSettings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvelix {

inline constexpr const char* kStringerFileName = "stringer.ini";

// Reads the text of a stringer.ini into settings, over the defaults already there, with
// the stops of ReadStringerFile; also at a line that holds text but no setting. Text
// with bytes no settings file holds (binary junk) is refused before anything is taken.
SettingsRead ParseStringerText(std::string_view text, StringerSettings& settings);

// Reads dir/stringer.ini into settings, over the defaults already there. Stops at the
// first line whose key it does not know, at a 21st material or fixture, and at a
// material or fixture without a name; what was read before keeps its effect. A path
// that is not a regular file, or one over 1 MB, is not read.
SettingsRead ReadStringerFile(const std::filesystem::path& dir, StringerSettings& settings);

// The whole text of stringer.ini for settings, with "\n" line ends.
std::string FormatStringerFile(const StringerSettings& settings);

// Writes dir/stringer.ini ("\r\n" line ends), replacing it atomically.
bool WriteStringerFile(const std::filesystem::path& dir, const StringerSettings& settings, std::string* why = nullptr);

} // namespace torvelix
