#pragma once
// Everything one run of the program holds: the settings read at start, and (as the
// program grows) the pages' jobs, the writer's transform and the preview recorder.
// Created by main of the application or of the command-line tool, or by a test; nothing
// of it lives at namespace scope, so two sessions never see each other.

#include "settings/MachineSetup.h"
#include "settings/SettingsRead.h"
#include "settings/StringerSettings.h"

#include <filesystem>

namespace torvelix {

// Which settings files may be written at exit. A file that exists but could not be
// read is never replaced by defaults: it is kept under another name first, or, when it
// could not be kept, it is left alone.
struct SettingsGuard {
    bool writeSetup = true;
    bool writeStringer = true;
};

struct Session {
    std::filesystem::path startDirectory; // where setup.ini, stringer.ini and sdraw.tmp live
    MachineSetup setup;
    StringerSettings stringer;
    SettingsGuard guard;
};

// Puts every default of setup.ini, stringer.ini and the pages' remembered values in
// place; the three folder settings default to startDirectory.
void SetDefaultSettings(Session& session, const std::filesystem::path& startDirectory);

} // namespace torvelix
