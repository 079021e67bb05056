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

struct Session;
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
TwoSettingsShop SessionTwoSettingsShop(const Session& session);

// Plans program (the one-setting program of a page, boardLength the board it needs from
// the fixture) in two settings, checks both and proves them on stock (the boards in the
// first position): the hole is placed on the waste and the housings the simulation of
// the one-setting program finds, and the two settings' board must be that board. With a
// design and the job, the stair is measured on the two-setting board too (in the frame
// of the session's last preview) and must hold. A program that fits the table gives a
// plan that is not needed.
PageSettings PlanPageSettings(const Session& session, std::string_view program, double boardLength,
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
bool WriteSettingProgram(Session& session, Operator& op, const StairJob& job, const std::string& program);

// The page's two-setting cut as the window runs it: setting 1 first, then setting 2,
// never setting 2 before setting 1 nor the same setting twice unasked. A change to the
// job starts it again.
class TwoSettingsFlow {
public:
    enum class Next { Setting1, Setting2, Done };
    Next next() const { return m_next; }
    // The plan the settings are written from (of the job when setting 1 was written).
    const std::optional<PageSettings>& plan() const { return m_plan; }
    // The line the page shows for what comes next: "Setting 1 of 2: …", "Setting 2 of
    // 2: slide the board …", "Both settings are written."
    std::string nextLine() const;
    // The Run: writes the next setting (setting 1 plans first). Done: asks whether to
    // cut the stringer again from setting 1, and does so when the operator says yes.
    // True when a program was written.
    bool run(StairPageController& page, Operator& op);
    // The job changed: the plan no longer holds; the next Run is setting 1.
    void restart();

private:
    void showWritten(Session& session, int setting) const;

    Next m_next = Next::Setting1;
    std::optional<PageSettings> m_plan;
};

// The board sentence of a page whose last recompute's program leaves the table, with the
// offer: "This stringer needs 312.148 in of board; the table holds 190.000 in above the
// fixture (Y 2.000 to 192.000). It can be cut in two settings." Empty when it fits.
std::string BoardOffer(const Session& session);

} // namespace torvelix
