#pragma once
// jobs.tap: the one line the machine controller picks its next program up from.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
struct Session;
class Operator;

// Where a Run writes its program: the save dialog's choice when AUTORUNPATH is empty
// (nothing when it is cancelled), else stringer.tap in CONTROLLERPATH, or stringer2.tap
// there when the controller holds stringer.tap open (session.pages.autoOutputName
// names the one chosen). Held open means the system answers that the file is busy; a
// file that cannot be written for another reason (a full disk, a folder refused, a
// folder in its place) is not passed over: the Run then says why it cannot be written.
std::optional<std::filesystem::path> ChooseProgramFile(PageSession& session, Operator& op);

// The line: L203, the quoted program path in the controller folder, and, when stringers
// are to be cut, how many (T), how many one program cuts (C) and S1. No line end.
std::string FormatJobList(const std::string& controllerPath, const std::string& programName,
                          int stringersToCut, int stringersPerProgram);

// Writes AUTORUNPATH/jobs.tap naming the last automatic program. False when it could not
// be written; the caller tells the operator "Please check the path under the
// configuration tab".
bool WriteJobList(const PageSession& session, int stringersPerProgram);

// AUTORUNPATH/jobs.tap.
std::filesystem::path JobListPath(const Session& session);
// The job list's line naming the last automatic program by its absolute path; nothing
// when that path holds a character the line cannot carry (a double quote).
std::optional<std::string> JobListText(const PageSession& session, int stringersPerProgram);
// What the operator is told when the program's path cannot go into the job list.
std::string JobListPathMessage(const PageSession& session);

// The program's path in the controller's folder (absolute) as the job list names it.
std::filesystem::path ControllerProgramPath(const PageSession& session);

// For tests: while set, a program file the hook names counts as held open by the
// controller (the system's "file busy" answer). An empty hook ends it.
void SetProgramHeldForTesting(std::function<bool(const std::filesystem::path&)> hook);

inline constexpr const char* kReadOnlyRunMessage =
    "This shop is open read-only (it is open in another window): nothing can be run here.";

// What the operator is told when a file the run writes cannot be opened for writing.
std::string CannotWriteMessage(const std::filesystem::path& file);

inline constexpr const char* kJobListFailedMessage = "Please check the path under the configuration tab";

} // namespace torvelix
