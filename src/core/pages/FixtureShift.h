#pragma once
// The start of the next stringer along a fixture, for the pages that cut several
// stringers one after another out of one board (Box and Miter Rise): "Shift Stringer"
// moves it on by the "Distance To Shift Stringer", "Clear Y Position" puts it back, and
// the distance field follows the material length of the last recompute and Run.

#include <string>
#include <vector>

namespace torvelix {

struct StringerSettings;

// The selected fixture's start Y += the distance typed (read as atof reads it: a text
// that is no number moves nothing). False, and nothing changed, when fixture names no
// fixture of the list.
bool ShiftFixtureY(std::vector<float>& positions, const StringerSettings& settings, int fixture,
                   const std::string& distanceText);

// The distance field becomes "0" and the selected fixture's start Y its own Y again.
// False, with the distance cleared and no position changed, when fixture names no
// fixture of the list.
bool ClearFixtureY(std::vector<float>& positions, const StringerSettings& settings, int fixture,
                   std::string& distanceText);

// After a recompute: a distance that reads 0 takes the material length text.
void OfferLengthAsShiftDistance(std::string& distanceText, const std::string& lengthText);

// After a Run has written its program: the distance grows by the material length shown
// ("%.3f"), so that a following shift starts the next stringer where this one ends.
void AddLengthToShiftDistance(std::string& distanceText, const std::string& lengthText);

} // namespace torvelix
