#include "Session.h"

#include "preview/PreviewScratch.h"

namespace torvelix {

Session::Session()
    : recorder(kPreviewScratchName)
{
}

void SetDefaultShopSettings(Session& session, const std::filesystem::path& startDirectory)
{
    session.startDirectory = startDirectory;
    session.setup = MachineSetup{};
    session.setup.autorunPath = startDirectory.string();
    session.setup.installPath = startDirectory.string();
    session.setup.controllerPath = startDirectory.string();
    session.stringer = StringerSettings{};
    session.shop = ShopSettings{};
    session.guard = SettingsGuard{};
    session.recorder.setFile(startDirectory / kPreviewScratchName);
}

SettingsRecords SettingsRecordsOf(Session& session)
{
    return {session.startDirectory, session.setup, session.stringer, session.shop, session.guard};
}

void GuardUnreadableSettings(Session& session, SettingsLoad& load)
{
    GuardUnreadableSettings(SettingsRecordsOf(session), load);
}

void BeginPreview(Session& session)
{
    session.recorder.reset();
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
