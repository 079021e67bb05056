#pragma once
// The program check where the pages write programs: the shop it plays on, the program a
// Run would write generated into memory, and the question before a program with errors
// is written.

#include "check/CutSimulation.h"
#include "check/ProgramCheck.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace torvelix {

struct Session;
class Operator;

// The shop of the session's settings: the table and the command lines of setup.ini, the
// tools of stringer.ini, the rapid rate and the tool-change time of shop.ini.
CheckShop SessionCheckShop(const Session& session);

// Runs generate with a private scratch file (in folder, or in the temporary folder when
// folder is empty or takes none) and returns what it wrote; nothing when the scratch
// file could not be made or generate failed. The scratch file is removed.
std::optional<std::string> GenerateIntoMemory(const std::function<bool(const std::filesystem::path&)>& generate,
                                              const std::filesystem::path& folder = {});

// Checks program on the session's shop and keeps the result in the session.
const CheckResult& CheckSessionProgram(Session& session, std::string_view program);

// When the program leaves the table at its far end because the stringer is longer than
// the table holds from where it starts (startY, table coordinates): "This stringer needs
// 385.959 in of board; the table holds 190.000 in above the fixture (Y 2.000 to
// 192.000)." Empty otherwise.
std::string BoardTooLongSentence(const Session& session, const CheckResult& result, double boardLength,
                                 double startY);
// Checks program and cuts it out of stock: the check in the session holds the findings of
// both, the simulation beside it (none when stock has no boards: the check alone).
const CheckResult& SimulateSessionProgram(Session& session, std::string_view program, const CutStock& stock);

// Before a Run writes a program the check found errors in: the question listing them
// (default No). True when there are none or the operator wants it written anyway.
bool ConfirmCheckedProgram(Operator& op, const CheckResult& result);

} // namespace torvelix
