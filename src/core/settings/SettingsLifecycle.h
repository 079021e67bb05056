#pragma once
// Loading the settings files at start and saving them at exit, as the application and
// the command-line tool do. These take the records the files fill and are written from;
// the session calls them (with its own steps around them) through ReadSettings and
// SaveSettings.

#include "settings/MachineSetup.h"
#include "settings/SettingsRead.h"
#include "settings/ShopSettings.h"
#include "settings/StringerSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// Which settings files may be written at exit. A file that exists but could not be
// read is never replaced by defaults: it is kept under another name first, or, when it
// could not be kept, it is left alone.
// setup.ini kept from the exit save for values beyond their ranges: which values, and
// the setup as it was read (each such value's default in its place).
struct KeptSetup {
    std::vector<std::string> names;   // as the refusals name them: "TABLE W", "FLOORALLOWANCE"
    std::vector<std::string> reasons; // "TABLE W must be between 0 and 2000 inches"
    MachineSetup atStart;
};

struct SettingsGuard {
    bool writeSetup = true;
    bool writeStringer = true;
    bool writeShop = true;
    std::optional<KeptSetup> keptSetup; // set when setup.ini is kept for its values
};

// What the exit does with a setup.ini kept for its values.
enum class KeptSetupExit {
    Save,        // nothing kept it, or the operator mended every such value: saved as usual
    KeepQuietly, // nothing changed since start (the page shown aside): kept, nothing lost
    Ask,         // changed since start with a value still beyond its range: the operator decides
};
struct KeptSetupState {
    KeptSetupExit exit = KeptSetupExit::Save;
    std::vector<std::string> unmended; // the reasons of the values not mended, in file order
    std::vector<std::string> unmendedNames; // "TABLE W at its default 50.000"
};
// A value is mended when the operator changed it since start (memory holds its default
// until then, the file the value beyond its range).
KeptSetupState SetupStateAtExit(const MachineSetup& now, const SettingsGuard& guard);
// The operator chose to save setup.ini with the values not mended at their defaults, or
// mended every one: setup.ini is written at exit as usual.
void ReleaseKeptSetup(SettingsGuard& guard);
// The exit question for state (Ask): setup.ini is kept unchanged, which values stop it,
// and that the changes since start are not saved.
std::string KeptSetupQuestion(const std::filesystem::path& file, const KeptSetupState& state);

// The records the settings files are read into and written from, and the folder the
// files live in.
struct SettingsRecords {
    const std::filesystem::path& folder;
    MachineSetup& setup;
    StringerSettings& stringer;
    ShopSettings& shop;
    SettingsGuard& guard;
};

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

// setup.ini, then (only when that succeeded) stringer.ini, then (only when both
// succeeded) shop.ini, from records.folder into records that already hold their
// defaults. A missing shop.ini leaves its defaults. Changes no file. A value beyond its
// range is left at what it was, named in load.refused, and its file is kept from the
// exit save (records.guard).
SettingsLoad ReadSettingsFiles(const SettingsRecords& records);

// After a failed read, makes sure the exit step replaces no stored settings: a file that
// exists but failed its read is moved aside to "<name>.bad" (or "<name>.bad.2", ...), or
// marked not to be written when it cannot be moved; a file after it that was never read
// is marked not to be written. Adds to load.detail what was done.
void GuardUnreadableSettings(const SettingsRecords& records, SettingsLoad& load);

// Writes setup.ini, stringer.ini and then shop.ini from records, leaving alone what the
// guard protects. Returns the operator's messages for the files that could not be
// written.
std::vector<std::string> WriteSettingsFiles(const SettingsRecords& records);

// Moves path aside to the first free "<path>.bad", "<path>.bad.2", ...; the new path, or
// nothing when it could not be moved.
std::optional<std::filesystem::path> KeepUnreadableFile(const std::filesystem::path& path);

} // namespace torvelix
