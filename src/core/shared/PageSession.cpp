#include "shared/PageSession.h"

namespace torvelix {

void SetDefaultSettings(PageSession& session, const std::filesystem::path& startDirectory)
{
    SetDefaultShopSettings(session, startDirectory);
    session.pages = PageJobs{};
}

SettingsLoad ReadSettings(PageSession& session, const std::filesystem::path& startDirectory)
{
    SetDefaultSettings(session, startDirectory);
    SettingsLoad load = ReadSettingsFiles(SettingsRecordsOf(session));
    LoadPageJobs(session.pages, session.stringer);
    return load;
}

std::vector<std::string> SaveSettings(PageSession& session)
{
    // The pages' remembered inputs go back into stringer.ini: the operator's own jobs,
    // not a batch record still out for editing on a page.
    PageJobs pages = session.pages;
    if (session.batchEdit.boxOwnJob)
        pages.box = *session.batchEdit.boxOwnJob;
    if (session.batchEdit.miterOwnJob) {
        pages.miterRise = *session.batchEdit.miterOwnJob;
        session.stringer.topCutWidth = session.batchEdit.miterOwnTopCutWidth;
    }
    StorePageJobs(pages, session.stringer);
    return WriteSettingsFiles(SettingsRecordsOf(session));
}

} // namespace torvelix
