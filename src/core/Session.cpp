/*
 * Loads, guards and saves a session's settings and marks the start and end of a preview. Reading
 * goes from defaults to files to page jobs, and saving goes back from page jobs to stringer
 * settings to files. The generators run between BeginPreview and ShowPreview, which share the
 * session's recorder.
 */
#include "Session.h"

#include "preview/PreviewScratch.h"

namespace torvelix {

Session::Session()
    : recorder(kPreviewScratchName)
{
}

void SetDefaultSettings(Session& session, const std::filesystem::path& startDirectory)
{
    session.startDirectory = startDirectory;
    session.setup = MachineSetup{};
    session.setup.autorunPath = startDirectory.string();
    session.setup.installPath = startDirectory.string();
    session.setup.controllerPath = startDirectory.string();
    session.stringer = StringerSettings{};
    session.shop = ShopSettings{};
    session.guard = SettingsGuard{};
    session.pages = PageJobs{};
    session.recorder.setFile(startDirectory / kPreviewScratchName);
}

SettingsRecords SettingsRecordsOf(Session& session)
{
    return {session.startDirectory, session.setup, session.stringer, session.shop, session.guard};
}

SettingsLoad ReadSettings(Session& session, const std::filesystem::path& startDirectory)
{
    // Drops whatever an earlier read left in the records and page jobs.
    SetDefaultSettings(session, startDirectory);
    SettingsLoad load = ReadSettingsFiles(SettingsRecordsOf(session));
    // Has to follow the read, since the page jobs are taken from the stringer settings.
    LoadPageJobs(session.pages, session.stringer);
    return load;
}

void GuardUnreadableSettings(Session& session, SettingsLoad& load)
{
    GuardUnreadableSettings(SettingsRecordsOf(session), load);
}

std::vector<std::string> SaveSettings(Session& session)
{
    // The pages' remembered inputs go back into stringer.ini: the operator's own jobs,
    // not a batch record still out for editing on a page.
    PageJobs pages = session.pages;
    if (session.batch.boxOwnJob)
        pages.box = *session.batch.boxOwnJob;
    if (session.batch.miterOwnJob) {
        pages.miterRise = *session.batch.miterOwnJob;
        // The top cut width lives in the stringer settings, not in a page job, so it is put back
        // there before the write.
        session.stringer.topCutWidth = session.batch.miterOwnTopCutWidth;
    }
    StorePageJobs(pages, session.stringer);
    return WriteSettingsFiles(SettingsRecordsOf(session));
}

void BeginPreview(Session& session)
{
    session.recorder.reset();
    // The listener's functions are optional; a session without a window can leave them unset.
    if (session.previewListener.begin)
        session.previewListener.begin();
}

void ShowPreview(Session& session)
{
    // The run's records go to the scratch file once, now that the run is complete.
    session.recorder.flush();
    if (session.previewListener.show)
        session.previewListener.show();
}

void ShowChecked(Session& session)
{
    if (session.previewListener.checked)
        session.previewListener.checked();
}

} // namespace torvelix
