#pragma once
// A page's stringer longer than the table, cut in two settings: the plan of the program a
// Run would write, each setting checked on the shop's machine.

#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"
#include "check/TwoSettings.h"

#include <string>
#include <string_view>

namespace torvelix {

struct Session;

struct PageSettings {
    TwoSettingsPlan plan;
    CheckResult checks[2];       // each setting's program played on the shop's machine
    std::string boardSentence;   // "This stringer needs 312.148 in of board; the table holds 190.000 in above the fixture."
    std::string refusal;         // why the two settings cannot be cut; empty when they can

    bool ok() const { return plan.ok() && refusal.empty(); }
};

// The table, dowels and overhang of the session's settings.
TwoSettingsShop SessionTwoSettingsShop(const Session& session);

// Plans program (the one-setting program of a page, boardLength the board it needs from
// the fixture) in two settings and checks both. A program that fits the table gives a
// plan that is not needed.
// simulated: the cut simulation of program on its boards, when one was made; the holes
// are then kept out of the stringer it found.
PageSettings PlanPageSettings(const Session& session, std::string_view program, double boardLength,
                              const SimulationResult* simulated = nullptr);

} // namespace torvelix
