#pragma once
// The code profiles as data: the table built into the program from profiles.ini, and a
// shop's own profiles.ini in its start folder read over it. Same line rules as the other
// settings files (KEY=value, letter fields, "[" starts a comment); a line that is not
// understood stops the read and is named with its number.

#include "settings/SettingsRead.h"
#include "stair/CodeProfile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvelix {

inline constexpr const char* kProfilesFileName = "profiles.ini";

// Reads profiles text into table. A profile whose name the table holds already replaces
// it (a shop may tighten the shipped "irc"); a new name is added. On a bad line table is
// left as it was.
SettingsRead ParseProfilesText(std::string_view text, ProfileTable& table);

// The profiles built into the program (the text of src/core/stair/profiles.ini).
ProfileTable BuiltInProfiles();
std::string_view BuiltInProfilesText();

struct ProfilesLoad {
    ProfileTable table;      // the built-in profiles, then the shop's
    bool ok = true;
    std::string message;     // "profiles.ini line 7: RISR=H7.75: unknown setting" when not ok
};

// The built-in profiles and, when dir holds one, the shop's profiles.ini read over them.
// When the shop's file cannot be read, table holds the built-in profiles alone.
ProfilesLoad LoadProfiles(const std::filesystem::path& dir);

// "FILE line N: TEXT: REASON" (or "FILE: REASON" when the file did not open).
std::string DescribeProfilesRead(const std::filesystem::path& file, const SettingsRead& read);

} // namespace torvelix
