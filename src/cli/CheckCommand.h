#pragma once
// The program check on the command line: the check line after a written program, and
// the check command for any program file.

#include "check/ProgramCheck.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// "Check: OK — ..." or, with errors, the check line and the first findings.
void PrintCheckLine(std::ostream& out, const CheckResult& result);

// What a command prints when the check stopped its Run: the check line and findings on
// out, why nothing was written on err.
void PrintCheckRefusal(std::ostream& out, std::ostream& err, const CheckResult& result);

struct PageSession;

// "Cut: 2 boards, 120.500 cu in removed, 14.250 sq in cut through" when the session's
// program was cut out of its boards; nothing otherwise.
void PrintSimulationLine(std::ostream& out, const PageSession& session);

// Writes the report of the session's last check and simulation to file (atomically);
// program names the program. False, said on err, when it cannot be written.
bool WriteReport(const std::filesystem::path& file, const PageSession& session, const std::string& program,
                 std::ostream& err);

// After a written program: its check line and, with a report file, the simulation's line
// and the report written. False when the report cannot be written.
bool PrintWrittenCheck(std::ostream& out, std::ostream& err, const PageSession& session,
                       const std::optional<std::filesystem::path>& reportFile, const std::string& program);

// "check FILE.tap [--board X,Y,W,L,T]... [--json]" in dir: 0 no errors, 1 errors, 2 usage or an unreadable file.
int RunCheckCommand(const std::filesystem::path& dir, const std::vector<std::string>& options, std::ostream& out,
                    std::ostream& err);

} // namespace torvelix
