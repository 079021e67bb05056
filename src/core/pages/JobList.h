#pragma once
// jobs.tap: the one line the machine controller picks its next program up from.

#include <filesystem>
#include <optional>
#include <string>

namespace torvelix {

struct Session;
class Operator;

// Where a Run writes its program: the save dialog's choice when AUTORUNPATH is empty
// (nothing when it is cancelled), else stringer.tap in CONTROLLERPATH, or stringer2.tap
// there when the controller holds stringer.tap open (session.pages.autoOutputName
// names the one chosen).
std::optional<std::filesystem::path> ChooseProgramFile(Session& session, Operator& op);

// The line: L203, the quoted program path in the controller folder, and, when stringers
// are to be cut, how many (T), how many one program cuts (C) and S1. No line end.
std::string FormatJobList(const std::string& controllerPath, const std::string& programName,
                          int stringersToCut, int stringersPerProgram);

// Writes AUTORUNPATH/jobs.tap naming the last automatic program. False when it could not
// be written; the caller tells the operator "Please check the path under the
// configuration tab".
bool WriteJobList(const Session& session, int stringersPerProgram);

// What the operator is told when a file the run writes cannot be opened for writing.
std::string CannotWriteMessage(const std::filesystem::path& file);

inline constexpr const char* kJobListFailedMessage = "Please check the path under the configuration tab";

} // namespace torvelix
