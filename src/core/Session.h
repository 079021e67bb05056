#pragma once
// The shop and the machinery of one run of the program: the settings read at start, the
// writer that every generator shares and the preview recorder. The pages' state builds
// on it (shared/PageSession.h). Created by main of the application or of the command-line
// tool, or by a test; nothing of it lives at namespace scope, so two sessions never see
// each other.

#include "gcode/GcodeWriter.h"
#include "gcode/GeneratorRun.h"
#include "preview/PreviewListener.h"
#include "preview/PreviewRecorder.h"
#include "settings/MachineSetup.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopSettings.h"
#include "settings/StringerSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace torvelix {

struct Session {
    Session();

    std::filesystem::path startDirectory; // where setup.ini, stringer.ini and sdraw.tmp live
    // Opened while another window holds the shop: nothing is run and nothing is saved.
    bool readOnly = false;
    MachineSetup setup;
    StringerSettings stringer;
    ShopSettings shop;
    SettingsGuard guard;

    // The transform every generator shares: each run sets it afresh, and the generators
    // of one page rely on the placement the last run left in it.
    GcodeWriter writer;
    PreviewRecorder recorder;
    PreviewListener previewListener;
    // What a generator is handed of the session: the settings (read only), the writer
    // and the recorder.
    operator GeneratorContext() { return {setup, stringer, writer, recorder, &previewListener}; }
};

// Puts every default of setup.ini, stringer.ini and shop.ini in place; the three folder
// settings default to startDirectory. (The pages' remembered values: SetDefaultSettings
// of the page session.)
void SetDefaultShopSettings(Session& session, const std::filesystem::path& startDirectory);

// The session's settings records and the folder their files live in.
SettingsRecords SettingsRecordsOf(Session& session);

// After a failed ReadSettings: see GuardUnreadableSettings of the settings records.
void GuardUnreadableSettings(Session& session, SettingsLoad& load);
// Starts a preview: the recorder's file is emptied and the window clears its drawing.
void BeginPreview(Session& session);
// Ends a preview: the window draws every record written since BeginPreview.
void ShowPreview(Session& session);
// The check and the cut simulation of the page's program are complete: the window shows
// the check line and the finished board.
void ShowChecked(Session& session);

} // namespace torvelix
