#pragma once
// The Runs for the shop's controller (shop.ini CONTROLLER): the page Run and the batch run
// check and cut the native program as always, then write its translation, proven on the
// boards the Run cuts, in its place. The job list (jobs.tap) is the two-head controller's
// only: a Run for another controller writes none, and says so.

#include "check/CutSimulation.h"
#include "translate/ControllerProfile.h"

#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
struct Session;
class Operator;

// Whether the shop's Runs write the native program as it stands (and its job list).
bool RunsWriteNative(const Session& session);

// The profile the shop's Runs write for; empty with problem set when shop.ini names none
// this program or the shop knows.
std::optional<ControllerProfile> RunController(const Session& session, std::string& problem);

// "stringer.ngc": the automatic program's name for the shop's controller (second: the
// name used while the controller holds the first open).
std::string RunProgramName(const Session& session, bool second = false);

// Replaces program (the native one, checked and cut out of stock) with its translation
// for the shop's controller, and sets session.controllerNote to what the Run's status
// adds. For the native controller nothing changes (the note is cleared). False when
// the translation is refused: the operator is told why (and refusal, when given, holds
// it), and nothing is to be written.
bool TranslateRunProgram(PageSession& session, Operator& op, std::string& program, const CutStock& stock,
                         std::string* refusal = nullptr);

// What the status says of the job list for profile.
std::string JobListNotWrittenText(const ControllerProfile& profile);

// The status line of a Run with the controller's note after it.
std::string WithControllerNote(std::string status, const PageSession& session);

} // namespace torvelix
