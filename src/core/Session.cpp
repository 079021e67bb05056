#include "Session.h"

namespace torvelix {

void SetDefaultSettings(Session& session, const std::filesystem::path& startDirectory)
{
    session.startDirectory = startDirectory;
    session.setup = MachineSetup{};
    session.setup.autorunPath = startDirectory.string();
    session.setup.installPath = startDirectory.string();
    session.setup.controllerPath = startDirectory.string();
    session.stringer = StringerSettings{};
    session.guard = SettingsGuard{};
}

} // namespace torvelix
