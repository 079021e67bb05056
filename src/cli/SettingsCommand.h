#pragma once
// The page commands' --setting 1|2 and --settings: a stringer longer than the table cut
// in two settings of one board.

#include "translate/ControllerProfile.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace torvelix {

struct PageSession;
struct Session;
class StairPageController;
class CliOperator;
struct DrawingOutputs;

struct TwoSettingsRequest {
    int setting = 0;        // 1 or 2: the setting to write; 0: none
    bool planOnly = false;  // --settings: print the plan, write nothing
    std::optional<std::filesystem::path> outputFile; // -o
    const DrawingOutputs* drawings = nullptr;         // the drawing sheet with both settings on it, when asked

    bool any() const { return setting != 0 || planOnly; }
};

// The controller a two-setting run writes for: the one chosen (ChosenController), which
// must be the native one, as each setting is planned and proven on the shop's own
// program; nothing when it is not, or cannot be read (the problem on err).
std::optional<ControllerProfile> SettingsController(const std::filesystem::path& dir, const Session& session,
                                                    const std::optional<std::string>& controllerName,
                                                    std::ostream& err);

// Readies a two-setting run before the page is made: the controller must be the native one
// (each setting is planned and proven on the shop's own program), and request learns
// where the chosen setting is written. 0 when the run may go on, else its exit code, the problem on err.
int PrepareTwoSettings(const std::filesystem::path& dir, Session& session,
                       const std::optional<std::string>& controllerName,
                       const std::optional<std::filesystem::path>& outputFile, TwoSettingsRequest& request,
                       std::ostream& err);

// Plans the page's program (as its Run would write it) in two settings, checks both, and prints
// the plan (--settings) or writes the asked setting where the Run writes (-o, or
// CONTROLLERPATH with the job list). Exit status: 0 written (or printed), 1 refused.
int RunInTwoSettings(PageSession& session, StairPageController& page, CliOperator& op, const TwoSettingsRequest& request,
                     std::ostream& out, std::ostream& err);

} // namespace torvelix
