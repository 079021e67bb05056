/*
 * Copies the four pages' jobs between the running program and the remembered settings. One pair of
 * templates serves the four settings types, which must therefore share the same field names. A
 * value added to one template belongs in the other as well, or it is lost between runs.
 */
#include "pages/PageJobs.h"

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
    // Derived, so storeCommon does not write it back: type 0 makes 2 stringers per program, other
    // types 1.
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

void LoadPageJobs(PageJobs& pages, const StringerSettings& settings)
{
    loadCommon(pages.box, settings.boxPage);
    loadCommon(pages.open, settings.openPage);
    loadCommon(pages.miterRise, settings.miterRisePage);
    loadCommon(pages.openRise, settings.openRisePage);
}

// Only the four jobs are stored; stringersToCut and the other shared fields of PageJobs are left
// out.
void StorePageJobs(const PageJobs& pages, StringerSettings& settings)
{
    storeCommon(pages.box, settings.boxPage);
    storeCommon(pages.open, settings.openPage);
    storeCommon(pages.miterRise, settings.miterRisePage);
    storeCommon(pages.openRise, settings.openRisePage);
}

} // namespace torvelix
