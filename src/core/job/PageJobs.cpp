#include "job/PageJobs.h"

#include "settings/StringerSettings.h"

namespace torvelix {

namespace {

template <typename Remembered>
void loadCommon(StairJob& job, const Remembered& r)
{
    job.stringerType = r.stringerType;
    job.material = r.material;
    job.fixture = r.fixture;
    job.rises = r.rises;
    job.riseHeight = r.riseHeight;
    job.run = r.run;
    job.topCut = r.topCut;
    job.bottomCut = r.bottomCut;
    job.stringersPerProgram = job.stringerType == 0 ? 2 : 1;
}

template <typename Remembered>
void storeCommon(const StairJob& job, Remembered& r)
{
    r.stringerType = job.stringerType;
    r.material = job.material;
    r.fixture = job.fixture;
    r.rises = job.rises;
    r.riseHeight = job.riseHeight;
    r.run = job.run;
    r.topCut = job.topCut;
    r.bottomCut = job.bottomCut;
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
    loadCommon(pages.box, settings.boxPage);
    pages.box.riserMaterial = settings.boxPage.riserMaterial;
    pages.box.offsetAmount = settings.boxPage.offsetAmount;
    pages.box.shimAmount = settings.boxPage.shimAmount;
    loadCommon(pages.open, settings.openPage);
    loadCommon(pages.miterRise, settings.miterRisePage);
    loadCommon(pages.openRise, settings.openRisePage);
}

void StorePageJobs(const PageJobs& pages, StringerSettings& settings)
{
    storeCommon(pages.box, settings.boxPage);
    settings.boxPage.riserMaterial = pages.box.riserMaterial;
    settings.boxPage.offsetAmount = pages.box.offsetAmount;
    settings.boxPage.shimAmount = pages.box.shimAmount;
    storeCommon(pages.open, settings.openPage);
    storeCommon(pages.miterRise, settings.miterRisePage);
    storeCommon(pages.openRise, settings.openRisePage);
}

} // namespace torvelix
