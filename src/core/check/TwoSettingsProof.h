#pragma once
// The proof of a two-setting plan by the cut simulation: setting 1 is played into the
// boards in their first position, the boards are moved by the slide toward the table's
// foot, setting 2 is played into them there, and the finished boards, put back in the
// first position, must equal within kTwoSettingsTolerance the boards the one-setting
// program cuts on a table long enough, everywhere but in the registration holes. Each
// hole must lie in the board's waste or in a housing's floor of that board, never
// elsewhere in the stringer, and a hole in the waste must still be joined to the
// stringer when setting 1 has cut (a hole in a loose piece registers nothing). The pins
// beside the board must still touch a straight edge of it after the slide (two at the
// least), on the piece that holds the stringer and with no cut below their tops there.

#include "check/CutSimulation.h"
#include "check/TwoSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// How far the two-setting board may stand from the one-setting board, inches.
inline constexpr double kTwoSettingsTolerance = 0.002;

// The waste pieces and the housing floors of one board of a one-setting simulation (the
// board a head cuts), for placing the holes; empty of both when the stringer's through
// cuts do not close around it.
TwoSettingsShop::Simulated SimulatedBoard(const SimulationResult& simulation, size_t board);

struct TwoSettingsProof {
    bool ok = false;
    std::string problem;               // why not, in a sentence; empty when ok
    // Where the two-setting boards differ from the one-setting boards by more than the
    // tolerance: the extent along the table (first position) of the difference, when any.
    bool differs = false;
    double differenceLo = 0.0, differenceHi = 0.0;
    // Each piece of the difference: its extent along the table (a slide of the wrong
    // distance shows as a step in the outline where setting 2 takes over).
    std::vector<std::pair<double, double>> differences;
    // The finished boards of the two settings in the first position, as the simulation
    // gives them (for the stair measure and the drawing).
    SimulationResult twoSettings;
    SimulationResult one;              // the one-setting program's, on a table long enough
    int pinsTouching = -1;             // the fewest pins touching a board's straight edge after the slide (-1: none beside)
};

// Plays and compares as above. shop is the check's shop (its table's length is not held
// against either program); stock the boards in the first position.
TwoSettingsProof ProveTwoSettings(std::string_view program, const TwoSettingsPlan& plan, const CheckShop& shop,
                                  const CutStock& stock, double holeRadius);

} // namespace torvelix
