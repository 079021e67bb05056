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

} // namespace torvelix
