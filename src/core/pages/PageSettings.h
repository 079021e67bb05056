#pragma once
// A page's stringer longer than the table, cut in two settings: the plan of the program a
// Run would write, each setting checked on the shop's machine and the two together
// proven by the cut simulation.

#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"
#include "check/StairMeasure.h"
#include "check/TwoSettings.h"
#include "check/TwoSettingsProof.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;
struct StairJob;

struct PageSettings {
    TwoSettingsPlan plan;
    CheckResult checks[2];       // each setting's program played on the shop's machine
    std::string boardSentence;   // "This stringer needs 312.148 in of board; the table holds 190.000 in above the fixture."
    std::string refusal;         // why the two settings cannot be cut; empty when they can
    std::optional<TwoSettingsProof> proof; // the cut simulation's proof, where it ran
    std::optional<StairMeasure> stair;     // the stair measured on the two-setting board

    bool ok() const { return plan.ok() && refusal.empty(); }
};

// The table, dowel and overhang of the session's settings.
TwoSettingsShop SessionTwoSettingsShop(const PageSession& session);

// Plans program (the one-setting program of a page, boardLength the board it needs from
// the fixture) in two settings, checks both and proves them on stock (the boards in the
// first position): the hole is placed on the waste and the housings the simulation of
// the one-setting program finds, and the two settings' board must be that board. With a
// design and the job, the stair is measured on the two-setting board too (in the frame
// of the session's last preview) and must hold. A program that fits the table gives a
// plan that is not needed.
PageSettings PlanPageSettings(const PageSession& session, std::string_view program, double boardLength,
                              const CutStock& stock, const std::optional<StairDesign>& design = std::nullopt,
                              const StairJob* job = nullptr);

class Operator;
class StairPageController;
struct DrawingSheet;

// The drawing sheet of a stringer cut in two settings: on each stringer drawn, the line
// where setting 2 takes over, the registration hole and the two settings named beside
// the split; in the job table, each setting and the slide between them; the title names
// both settings.
void AddTwoSettingsToDrawing(DrawingSheet& sheet, const PageSettings& settings);

// The page's program planned in two settings, from the program its Run would write (the
// page's values read, checked and cut into the preview's boards first). None when the
// page's values make no program (its message said).
std::optional<PageSettings> PlanPageInTwoSettings(StairPageController& page);

// Writes one setting's program where the page's Run writes: the file the save dialog
// names, or the controller's program with the job list naming it (both put in place
// together, or neither). False, said to op, when it could not be written.
bool WriteSettingProgram(PageSession& session, Operator& op, const StairJob& job, const std::string& program);

// What the operator reads while setting 2 waits: "Setting 2 of 2: slide the board …
// Then Run writes setting 2.", lead in place of "Setting 2 of 2" where the batch names
// its layout. Empty when the plan gives no instruction.
std::string Setting2Line(const std::string& lead, const std::string& instruction);

} // namespace torvelix
