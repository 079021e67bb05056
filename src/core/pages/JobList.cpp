#include "pages/JobList.h"

#include "Session.h"
#include "pages/Operator.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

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

std::string CannotWriteMessage(const std::filesystem::path& file)
{
    return cformat("Cannot Open File - %s for Write.\n File is Probably Currently Open.", file.string().c_str());
}

std::optional<std::filesystem::path> ChooseProgramFile(Session& session, Operator& op)
{
    namespace fs = std::filesystem;
    const MachineSetup& setup = session.setup;
    if (setup.autorunPath.empty()) {
        FileDialog dialog;
        dialog.folder = session.startDirectory;
        dialog.fileName = "stringer.tap";
        dialog.filters = {{"GCode File(*.tap)", "*.tap"}};
        dialog.askBeforeReplacing = true;
        std::optional<fs::path> chosen = op.chooseSaveFile(dialog);
        if (chosen)
            session.pages.lastProgram = *chosen;
        return chosen;
    }
    // The controller may hold stringer.tap open: then the program goes to stringer2.tap.
    session.pages.autoOutputName = "stringer.tap";
    fs::path output = fs::path(setup.controllerPath) / session.pages.autoOutputName;
    // Probed without creating it: a Run that then fails leaves no empty program behind.
    std::error_code error;
    const bool usable = !fs::is_directory(output, error)
                        && (fs::exists(fs::symlink_status(output, error)) ? access(output.c_str(), W_OK) == 0
                                                                          : access(setup.controllerPath.empty() ? "." : setup.controllerPath.c_str(), W_OK) == 0);
    if (!usable) {
        session.pages.autoOutputName = "stringer2.tap";
        output = fs::path(setup.controllerPath) / session.pages.autoOutputName;
    }
    session.pages.lastProgram = output;
    return output;
}

} // namespace torvelix
