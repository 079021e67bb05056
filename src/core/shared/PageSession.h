#pragma once
// What the pages hold for one run of the program, on top of the shop and the machinery
// of the session: the pages' jobs, the check shown under the preview, the code profiles
// the pages judge their jobs by, and the Box and Miter Rise pages' own jobs while a batch
// record is out for editing on them.

#include "Session.h"
#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"
#include "job/PageJobs.h"
#include "job/StairJob.h"
#include "stair/ProfileFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

class Operator;

// A batch record out for editing on the Box or Miter Rise page: what Return Stringer
// gives back and what the exit saves instead of the record (where the record stands is
// the batch page's own: BatchSession).
struct BatchEdit {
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
    // while there is no batch page.
    std::function<bool(Operator& op, StairJob& job, float stringerLength)> returnStringer;
};

struct PageSession : Session {
    // The pages' jobs and what the pages share.
    PageJobs pages;
    BatchEdit batchEdit;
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
    // The check of the program the selected batch layout's Run would write, shown under
    // its preview (the check above is a page's, or the program a Run wrote).
    std::optional<CheckResult> layoutCheck;
};

// The shop's defaults (see SetDefaultShopSettings) and the pages' remembered values.
void SetDefaultSettings(PageSession& session, const std::filesystem::path& startDirectory);
// The settings files (see ReadShopSettings), and the pages' remembered values from
// stringer.ini. Changes no file.
SettingsLoad ReadSettings(PageSession& session, const std::filesystem::path& startDirectory);
// Writes the settings files from memory, the pages' jobs remembered first (the
// operator's own, not a batch record out for editing), leaving alone what the guard
// protects. Returns the operator's messages for the files that could not be written.
std::vector<std::string> SaveSettings(PageSession& session);

// The check the preview shows: the page's (or that of the program a Run wrote), else the
// selected batch layout's.
inline const std::optional<CheckResult>& ShownCheck(const PageSession& session)
{
    return session.check ? session.check : session.layoutCheck;
}

} // namespace torvelix
