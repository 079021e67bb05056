/*
 * Moves or resets a fixture's start Y in the positions list the caller passes, and keeps the
 * distance text in step with the material length. The settings supply each fixture's own Y and are
 * not changed.
 */
#include "pages/FixtureShift.h"

#include "job/PageJobs.h"
#include "settings/StringerSettings.h"
#include "util/CText.h"

namespace torvelix {

namespace {

bool names(const StringerSettings& settings, int fixture)
{
    return fixture >= 0 && static_cast<size_t>(fixture) < settings.fixtures.size();
}

} // namespace

bool ShiftFixtureY(std::vector<float>& positions, const StringerSettings& settings, int fixture,
                   const std::string& distanceText)
{
    // Tested first because the index is used unchecked below.
    if (!names(settings, fixture))
        return false;
    float& y = FixtureYPosition(positions, settings, fixture);
    y = ToFloat(static_cast<double>(y) + CAtof(distanceText.c_str()));
    return true;
}

bool ClearFixtureY(std::vector<float>& positions, const StringerSettings& settings, int fixture,
                   std::string& distanceText)
{
    distanceText = "0";
    if (!names(settings, fixture))
        return false;
    FixtureYPosition(positions, settings, fixture) = settings.fixtures[static_cast<size_t>(fixture)].y;
    return true;
}

void OfferLengthAsShiftDistance(std::string& distanceText, const std::string& lengthText)
{
    // Text that reads as 0 is replaced too; any other distance stays.
    if (CAtof(distanceText.c_str()) == 0.0)
        distanceText = lengthText;
}

void AddLengthToShiftDistance(std::string& distanceText, const std::string& lengthText)
{
    // "12.5" and a length of "30" give "42.500".
    distanceText = CFormat("%.3f", CAtof(distanceText.c_str()) + CAtof(lengthText.c_str()));
}

} // namespace torvelix
