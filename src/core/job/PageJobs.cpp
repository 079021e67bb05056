#include "job/PageJobs.h"

#include "settings/StringerSettings.h"

namespace torvelix {

namespace {

// The fields a page remembers of its job in stringer.ini, each handed to copy as the
// pair (the job's, the remembered one); copy takes them one way or the other.
template <typename Job, typename Remembered, typename Copy>
void EachRemembered(Job& job, Remembered& remembered, Copy copy)
{
    copy(job.stringerType, remembered.stringerType);
    copy(job.material, remembered.material);
    copy(job.fixture, remembered.fixture);
    copy(job.rises, remembered.rises);
    copy(job.riseHeight, remembered.riseHeight);
    copy(job.run, remembered.run);
    copy(job.topCut, remembered.topCut);
    copy(job.bottomCut, remembered.bottomCut);
}

// The Box page remembers its riser material and its bottom cut's amounts as well.
template <typename Job, typename Remembered, typename Copy>
void EachBoxRemembered(Job& job, Remembered& remembered, Copy copy)
{
    EachRemembered(job, remembered, copy);
    copy(job.riserMaterial, remembered.riserMaterial);
    copy(job.offsetAmount, remembered.offsetAmount);
    copy(job.shimAmount, remembered.shimAmount);
}

} // namespace

float& FixtureYPosition(std::vector<float>& positions, const StringerSettings& settings, int fixture)
{
    while (positions.size() < settings.fixtures.size())
        positions.push_back(settings.fixtures[positions.size()].y);
    return positions.at(static_cast<size_t>(fixture));
}

std::optional<float> PageFixtureY(const std::vector<float>& positions, const StringerSettings& settings, int fixture)
{
    if (fixture < 0 || static_cast<size_t>(fixture) >= settings.fixtures.size())
        return std::nullopt;
    const size_t index = static_cast<size_t>(fixture);
    return index < positions.size() ? positions[index] : settings.fixtures[index].y;
}

void LoadPageJobs(PageJobs& pages, const StringerSettings& settings)
{
    // The Miter Rise page's start positions begin at the fixtures' own Y, as the Box
    // page's do: a program placed at Y 0 would start off the fixture.
    pages.boxFixtureY.clear();
    pages.miterFixtureY.clear();
    for (const Fixture& fixture : settings.fixtures) {
        pages.boxFixtureY.push_back(fixture.y);
        pages.miterFixtureY.push_back(fixture.y);
    }
    const auto toJob = [](auto& field, const auto& remembered) { field = remembered; };
    EachBoxRemembered(pages.box, settings.boxPage, toJob);
    EachRemembered(pages.open, settings.openPage, toJob);
    EachRemembered(pages.miterRise, settings.miterRisePage, toJob);
    EachRemembered(pages.openRise, settings.openRisePage, toJob);
    for (StairJob* job : {&pages.box, &pages.open, &pages.miterRise, &pages.openRise})
        job->stringersPerProgram = job->stringerType == 0 ? 2 : 1;
}

void StorePageJobs(const PageJobs& pages, StringerSettings& settings)
{
    const auto toSettings = [](const auto& field, auto& remembered) { remembered = field; };
    EachBoxRemembered(pages.box, settings.boxPage, toSettings);
    EachRemembered(pages.open, settings.openPage, toSettings);
    EachRemembered(pages.miterRise, settings.miterRisePage, toSettings);
    EachRemembered(pages.openRise, settings.openRisePage, toSettings);
}

} // namespace torvelix
