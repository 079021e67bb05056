#pragma once
// Everything one run of the program holds: the settings read at start, the writer that
// every generator shares, the preview recorder and, as the program grows, the pages'
// jobs. Created by main of the application or of the command-line tool, or by a test;
// nothing of it lives at namespace scope, so two sessions never see each other.

#include "batch/BatchJobFile.h"
#include "batch/LabelSheet.h"
#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"
#include "gcode/GcodeWriter.h"
#include "gcode/GeneratorRun.h"
#include "pages/PageJobs.h"
#include "preview/PreviewListener.h"
#include "preview/PreviewRecorder.h"
#include "settings/MachineSetup.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopSettings.h"
#include "settings/StringerSettings.h"
#include "stair/ProfileFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

class Operator;

// Where a job loaded from the batch list into the Box or Miter Rise page stands: being
// edited there, given back (the batch list is rebuilt when shown next), or neither.
enum class BatchReturn { Idle, Editing, Returned };

// The batch page's job file and what the pages share with it. It lives as long as the
// program runs; a new job file replaces the store.
struct BatchSession {
    BatchStore store;
    int selectedLine = -1;   // the list line selected, -1 none
    int selectedLayout = -1; // its layout index, -1 none
    BatchReturn boxReturn = BatchReturn::Returned;
    BatchReturn miterReturn = BatchReturn::Returned;
    std::filesystem::path lastJobFolder; // where Browse opens
    // The Box and Miter Rise pages' own jobs while a batch record is out for editing on
    // them: given back on Return Stringer or a new job file, and what the exit saves.
    std::optional<StairJob> boxOwnJob;
    std::optional<StairJob> miterOwnJob;
    float miterOwnTopCutWidth = 0.0f;
    // The Miter Rise page's start Y on each fixture as the operator left them (an edited
    // record starts on the fixture's own Y).
    std::vector<float> miterOwnFixtureY;
    // Given by the batch page: takes a page's job back into the batch record it was
    // loaded from (Return Stringer) with the length of the page's last program. Empty
    // until the batch page exists.
    std::function<bool(Operator& op, StairJob& job, float stringerLength)> returnStringer;
    // The layout the last Run cut: its records as they stood before the Run marked every
    // one of them Finished (so which were cut and which skipped), and the check of the
    // program written. A drawing of that layout shows what was cut.
    struct LastRun {
        int layoutIndex = -1;
        std::vector<BatchRecord> records;
        std::optional<CheckResult> check;
    };
    LastRun lastRun;
    // The check of the program the selected layout's Run would write, shown under its
    // preview (the session's check is a page's, or the program a Run wrote).
    std::optional<CheckResult> layoutCheck;
};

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
    // The pages' jobs and what the pages share.
    PageJobs pages;
    BatchSession batch;
    // The stair calculator's code profiles (built in, and the start folder's
    // profiles.ini), read at first use; and the profile the pages judge their jobs by in
    // this run, when the operator chose one in the calculator (empty: shop.ini's).
    std::optional<ProfilesLoad> profiles;
    std::string chosenProfile;
    // The check of the program the page's Run would write, by its last Recompute or Run
    // (none: the page's fields make no program).
    std::optional<CheckResult> check;
    // Shown under the preview where there is no check: why the batch layout shown makes
    // no program ("Layout 2: every stringer is Finished ...").
    std::string checkNote;
    // The cut of that program into the boards on the table, beside the check (whose
    // findings already hold the simulation's): none when the boards were not known.
    std::optional<SimulationResult> simulation;
    // After a Run for another controller than the two-head one: what its status adds (the
    // translation proven, no job list); empty otherwise.
    std::string controllerNote;

    // What the window does for the pages: show another page of the sheet, and start a
    // program without waiting for it (the label program). Empty without a window.
    std::function<void(int pageIndex)> switchPage;
    std::function<void(const std::filesystem::path& program, const std::vector<std::string>& arguments)>
        startProgram;
    // How the window prints labels and writes them to a PDF; empty without a window.
    LabelOutput labelOutput;
};

// Puts every default of setup.ini, stringer.ini and the pages' remembered values in
// place; the three folder settings default to startDirectory.
void SetDefaultSettings(Session& session, const std::filesystem::path& startDirectory);

// The session's settings records and the folder their files live in.
SettingsRecords SettingsRecordsOf(Session& session);

// Defaults, then the settings files from startDirectory (see ReadSettingsFiles), and the
// pages' remembered values from stringer.ini. Changes no file.
SettingsLoad ReadSettings(Session& session, const std::filesystem::path& startDirectory);
// After a failed ReadSettings: see GuardUnreadableSettings of the settings records.
void GuardUnreadableSettings(Session& session, SettingsLoad& load);
// Writes the settings files from memory, the pages' jobs remembered first, leaving alone
// what the guard protects. Returns the operator's messages for the files that could not
// be written.
std::vector<std::string> SaveSettings(Session& session);

// Starts a preview: the recorder's file is emptied and the window clears its drawing.
void BeginPreview(Session& session);
// Ends a preview: the window draws every record written since BeginPreview.
void ShowPreview(Session& session);
// The check and the cut simulation of the page's program are complete: the window shows
// the check line and the finished board.
void ShowChecked(Session& session);

// The check the preview shows: the page's (or that of the program a Run wrote), else the
// selected batch layout's.
inline const std::optional<CheckResult>& ShownCheck(const Session& session)
{
    return session.check ? session.check : session.batch.layoutCheck;
}

} // namespace torvelix
