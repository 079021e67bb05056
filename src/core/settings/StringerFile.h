#pragma once
// Reading and writing stringer.ini.

#include "settings/SettingsRead.h"
#include "settings/StringerSettings.h"

#include <filesystem>
#include <string>

namespace torvelix {

inline constexpr const char* kStringerFileName = "stringer.ini";

// Reads dir/stringer.ini into settings, over the defaults already there. Stops at the
// first line whose key it does not know, at a 21st material or fixture, and at a
// material or fixture without a name; what was read before keeps its effect.
SettingsRead ReadStringerFile(const std::filesystem::path& dir, StringerSettings& settings);

// The whole text of stringer.ini for settings, with "\n" line ends.
std::string FormatStringerFile(const StringerSettings& settings);

// Writes dir/stringer.ini ("\r\n" line ends), replacing it atomically.
bool WriteStringerFile(const std::filesystem::path& dir, const StringerSettings& settings);

} // namespace torvelix
