#pragma once
// Loading both settings files at start and saving them at exit, as the application and
// the command-line tool do.

#include "Session.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct SettingsLoad {
    bool ok = true;
    std::string message;      // the sentence shown to the operator ("Unable to read SETUP.INI file.")
    std::string detail;       // where the read stopped, and where the unreadable file was kept
    std::filesystem::path file; // the file that failed
    SettingsRead read;        // how its read ended
    // The values the files held beyond their ranges, one sentence each ("stringer.ini,
    // line 12: clearance=inf: CLEARANCE must be between -12 and 24 inches; the value is
    // not used."). Such a file is not written at exit: the operator mends it.
    std::vector<std::string> refused;
};

// Defaults, then setup.ini, then (only when that succeeded) stringer.ini, then (only
// when both succeeded) shop.ini, all from startDirectory. A missing shop.ini leaves its
// defaults. Changes no file. A value beyond its range is left at what it was, named in
// load.refused, and its file is kept from the exit save.
SettingsLoad ReadSettings(Session& session, const std::filesystem::path& startDirectory);

// After a failed ReadSettings, makes sure the exit step replaces no stored settings: a
// file that exists but failed its read is moved aside to "<name>.bad" (or
// "<name>.bad.2", ...), or marked not to be written when it cannot be moved; a
// stringer.ini that was never read is marked not to be written. Adds to load.detail
// what was done.
void GuardUnreadableSettings(Session& session, SettingsLoad& load);

// Writes setup.ini, stringer.ini and then shop.ini from memory (the pages' jobs remembered first),
// leaving alone what the guard protects. Returns the operator's messages for the files
// that could not be written.
std::vector<std::string> SaveSettings(Session& session);

// Moves path aside to the first free "<path>.bad", "<path>.bad.2", ...; the new path, or
// nothing when it could not be moved.
std::optional<std::filesystem::path> KeepUnreadableFile(const std::filesystem::path& path);

} // namespace torvelix
