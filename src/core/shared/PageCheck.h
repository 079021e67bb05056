#pragma once
// The program check where the pages write programs: the shop it plays on, the program a
// Run would write generated into memory, and the question before a program with errors
// is written.

#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"
#include "gcode/GcodeWriter.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
struct Session;
class Operator;

// The shop of the session's settings: the table and the command lines of setup.ini, the
// tools of stringer.ini, the rapid rate and the tool-change time of shop.ini.
CheckShop SessionCheckShop(const Session& session);

// Runs generate with the writer's file runs kept in memory (no file is made, opened or
// changed: the path generate is handed only names the program) and returns the program
// it wrote, exactly as a file run writes it; nothing when generate failed, the writer
// refused the program, or it is larger than a check reads.
std::optional<std::string> GenerateIntoMemory(GcodeWriter& writer,
                                              const std::function<bool(const std::filesystem::path&)>& generate);

// Checks program on the session's shop and keeps the result in the session.
const CheckResult& CheckSessionProgram(PageSession& session, std::string_view program);

// When the program leaves the table at its far end because the stringer is longer than
// the table holds from where it starts (startY, table coordinates): "This stringer needs
// 385.959 in of board; the table holds 190.000 in above the fixture (Y 2.000 to
// 192.000)." Empty otherwise.
std::string BoardTooLongSentence(const Session& session, const CheckResult& result, double boardLength,
                                 double startY);
// Checks program and cuts it out of stock: the check in the session holds the findings of
// both, the simulation beside it (none when stock has no boards: the check alone).
const CheckResult& SimulateSessionProgram(PageSession& session, std::string_view program, const CutStock& stock);

// Before a Run writes a program the check found errors in: the question listing them
// (default No). True when there are none or the operator wants it written anyway.
bool ConfirmCheckedProgram(Operator& op, const CheckResult& result);

} // namespace torvelix
