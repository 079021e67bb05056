#include "shared/JobList.h"

#include "shared/PageSession.h"
#include "shared/Operator.h"
#include "util/CText.h"
#include "shared/ControllerRun.h"
#include "util/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <filesystem>
#include <unistd.h>

namespace torvelix {

namespace {

struct HeldHook {
    std::mutex mutex;
    std::function<bool(const std::filesystem::path&)> hook;
};

HeldHook& heldHook()
{
    static HeldHook held;
    return held;
}

// The controller holds the file open: the system answers "busy" to a write of it (a
// share whose controller keeps the program open, a program being run).
bool heldOpen(const std::filesystem::path& file)
{
    {
        HeldHook& held = heldHook();
        std::lock_guard lock(held.mutex);
        if (held.hook)
            return held.hook(file);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EBUSY || errno == ETXTBSY;
}

} // namespace

void SetProgramHeldForTesting(std::function<bool(const std::filesystem::path&)> hook)
{
    HeldHook& held = heldHook();
    std::lock_guard lock(held.mutex);
    held.hook = std::move(hook);
}

std::string FormatJobList(const std::string& controllerPath, const std::string& programName,
                          int stringersToCut, int stringersPerProgram)
{
    // The controller runs on this machine: the path is joined the way this system joins
    // paths, and made absolute (from the folder the program was written from), so that
    // it names the file written whatever folder the controller starts in.
    const std::string program =
        std::filesystem::absolute(std::filesystem::path(controllerPath) / programName).lexically_normal().string();
    if (stringersToCut != 0)
        return CFormat("L203 \"%s\" T%d C%d S%d", program.c_str(), stringersToCut,
                       stringersPerProgram, 1);
    return CFormat("L203 \"%s\"", program.c_str());
}

bool WriteJobList(const PageSession& session, int stringersPerProgram)
{
    const std::optional<std::string> text = JobListText(session, stringersPerProgram);
    return text && WriteFileAtomically(JobListPath(session), *text);
}

std::filesystem::path JobListPath(const Session& session)
{
    return std::filesystem::path(session.setup.autorunPath) / "jobs.tap";
}

std::filesystem::path ControllerProgramPath(const PageSession& session)
{
    return std::filesystem::absolute(std::filesystem::path(session.setup.controllerPath) / session.pages.autoOutputName)
        .lexically_normal();
}

std::optional<std::string> JobListText(const PageSession& session, int stringersPerProgram)
{
    // The line quotes the path with double quotes and has no escape for one inside it.
    if (ControllerProgramPath(session).string().find('"') != std::string::npos)
        return std::nullopt;
    return FormatJobList(session.setup.controllerPath, session.pages.autoOutputName, session.pages.stringersToCut,
                         stringersPerProgram);
}

std::string JobListPathMessage(const PageSession& session)
{
    return CFormat("The job list cannot name the program %s: its path holds a double quote (\"), which the "
                   "controller's job line cannot carry. Rename the folder or change CONTROLLERPATH in Setup. "
                   "Nothing was written.",
                   ControllerProgramPath(session).string().c_str());
}

std::string CannotWriteMessage(const std::filesystem::path& file)
{
    return CFormat("Cannot Open File - %s for Write.\n File is Probably Currently Open.", file.string().c_str());
}

std::optional<std::filesystem::path> ChooseProgramFile(PageSession& session, Operator& op)
{
    namespace fs = std::filesystem;
    const MachineSetup& setup = session.setup;
    // For another controller the program takes its profile's extension (stringer.ngc).
    std::string problem;
    const std::optional<ControllerProfile> profile =
        RunsWriteNative(session) ? std::nullopt : RunController(session, problem);
    if (!RunsWriteNative(session) && !profile) {
        op.message(problem + " Nothing was written.");
        return std::nullopt;
    }
    if (setup.autorunPath.empty()) {
        FileDialog dialog;
        dialog.folder = session.startDirectory;
        dialog.fileName = RunProgramName(session);
        dialog.filters = {{"GCode File(*.tap)", "*.tap"}};
        if (profile && !profile->native)
            dialog.filters = {{CFormat("%s program(*%s)", profile->title.c_str(), profile->extension.c_str()),
                               "*" + profile->extension}};
        dialog.askBeforeReplacing = true;
        std::optional<fs::path> chosen = op.chooseSaveFile(dialog);
        if (chosen)
            session.pages.lastProgram = *chosen;
        return chosen;
    }
    // The controller may hold stringer.tap open: then the program goes to stringer2.tap.
    session.pages.autoOutputName = RunProgramName(session);
    fs::path output = fs::path(setup.controllerPath) / session.pages.autoOutputName;
    // Probed without creating or changing it: a Run that then fails leaves no empty
    // program behind.
    if (heldOpen(output)) {
        session.pages.autoOutputName = RunProgramName(session, true);
        output = fs::path(setup.controllerPath) / session.pages.autoOutputName;
    }
    session.pages.lastProgram = output;
    return output;
}

} // namespace torvelix
