#include "pages/JobList.h"

#include "Session.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <filesystem>

namespace torvelix {

std::string FormatJobList(const std::string& controllerPath, const std::string& programName,
                          int stringersToCut, int stringersPerProgram)
{
    // The controller runs on this machine: the path is joined the way this system joins
    // paths, so that it names a file the controller can open.
    const std::string program = (std::filesystem::path(controllerPath) / programName).string();
    if (stringersToCut != 0)
        return cformat("L203 \"%s\" T%d C%d S%d", program.c_str(), stringersToCut,
                       stringersPerProgram, 1);
    return cformat("L203 \"%s\"", program.c_str());
}

bool WriteJobList(const Session& session, int stringersPerProgram)
{
    const std::filesystem::path file = std::filesystem::path(session.setup.autorunPath) / "jobs.tap";
    return WriteFileAtomically(file, FormatJobList(session.setup.controllerPath,
                                                   session.pages.autoOutputName,
                                                   session.pages.stringersToCut,
                                                   stringersPerProgram));
}

} // namespace torvelix
