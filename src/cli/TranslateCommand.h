#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace torvelix {

// translate FILE.tap --controller NAME [-o OUT]: the checked program written again for
// another controller, proven against the original before it is written.
int RunTranslateCommand(const std::filesystem::path& dir, const std::vector<std::string>& options,
                        std::ostream& out, std::ostream& err);

struct ControllerProfile;
struct Session;

// The page commands' and batch's controller: --controller NAME, else shop.ini's. Empty
// (the problem printed) when it names none.
std::optional<ControllerProfile> ChosenController(const std::filesystem::path& dir, const Session& session,
                                                  const std::optional<std::string>& option, std::ostream& err);

// Where a run for another controller writes: the native program goes to a scratch file
// beside the target (as with -o: no job list), and its translation to the target.
struct TranslatedRun {
    std::filesystem::path scratch;
    std::filesystem::path target;
};
TranslatedRun PlanTranslatedRun(const Session& session, const ControllerProfile& profile,
                                const std::optional<std::filesystem::path>& outputFile);

// The program file of a page command's or batch's run: the controller chosen (see
// ChosenController) into profile; for another controller's, the native program planned
// into a scratch file beside the target (translated; outputFile becomes the scratch).
// With outputFile the program goes there, as if chosen in the save dialog; without it the
// shop's AUTORUNPATH must be set. 0 when the run may go on, else its exit code, the
// problem said on err.
int ChooseProgramFile(const std::filesystem::path& dir, Session& session,
                      const std::optional<std::string>& controllerName,
                      std::optional<std::filesystem::path>& outputFile, std::optional<ControllerProfile>& profile,
                      std::optional<TranslatedRun>& translated, std::ostream& err);

// Translates the scratch program into the target and removes the scratch; false (said on
// err, nothing written) when the translation is refused.
bool FinishTranslatedRun(const Session& session, const ControllerProfile& profile, const TranslatedRun& run,
                         std::ostream& out, std::ostream& err);

} // namespace torvelix
