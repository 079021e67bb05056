#pragma once
// Reading and writing setup.ini.

#include "settings/MachineSetup.h"
#include "settings/SettingsRead.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvelix {

inline constexpr const char* kSetupFileName = "setup.ini";

// Reads the text of a setup.ini into setup, over the defaults already there. Stops at
// the first line whose key it does not know, or that holds text but no setting; what
// was read before it keeps its effect. Text with bytes no settings file holds (binary
// junk) is refused before anything is taken.
SettingsRead ParseSetupText(std::string_view text, MachineSetup& setup);

// Reads dir/setup.ini into setup, over the defaults already there. Stops at the first
// line whose key it does not know; what was read before it keeps its effect.
SettingsRead ReadSetupFile(const std::filesystem::path& dir, MachineSetup& setup);

// The whole text of setup.ini for setup, with "\n" line ends.
std::string FormatSetupFile(const MachineSetup& setup);

// The value of setup that a read may refuse for its range, by the name its refusal gives
// it ("TABLE W", "HOMEAXISSETTINGS U", "FLOORALLOWANCE"); null for any other name.
const float* SetupRangedValue(const MachineSetup& setup, std::string_view name);

// Writes dir/setup.ini ("\r\n" line ends), replacing it atomically.
bool WriteSetupFile(const std::filesystem::path& dir, const MachineSetup& setup, std::string* why = nullptr);

} // namespace torvelix
