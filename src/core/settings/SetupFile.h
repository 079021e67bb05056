#pragma once
// Reading and writing setup.ini.

#include "settings/MachineSetup.h"
#include "settings/SettingsRead.h"

#include <filesystem>
#include <string>

namespace torvelix {

inline constexpr const char* kSetupFileName = "setup.ini";

// Reads dir/setup.ini into setup, over the defaults already there. Stops at the first
// line whose key it does not know; what was read before it keeps its effect.
SettingsRead ReadSetupFile(const std::filesystem::path& dir, MachineSetup& setup);

// The whole text of setup.ini for setup, with "\n" line ends.
std::string FormatSetupFile(const MachineSetup& setup);

// Writes dir/setup.ini ("\r\n" line ends), replacing it atomically.
bool WriteSetupFile(const std::filesystem::path& dir, const MachineSetup& setup);

} // namespace torvelix
