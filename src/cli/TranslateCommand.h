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
struct PageSession;
struct Session;

// The page commands' and batch's controller: --controller NAME, else shop.ini's. Empty
// (the problem printed) when it names none.
std::optional<ControllerProfile> ChosenController(const std::filesystem::path& dir, const Session& session,
                                                  const std::optional<std::string>& option, std::ostream& err);

// A run for another controller: the Run writes the translation in the program's place
// (target: -o's file; empty: the automatic file), with no job list.
struct TranslatedRun {
    std::filesystem::path target;
};

// The program file of a page command's or batch's run: the controller chosen (see
// ChosenController) into profile and the session's controller; for another controller's,
// translated is set.
// With outputFile the program goes there, as if chosen in the save dialog; without it the
// shop's AUTORUNPATH must be set. 0 when the run may go on, else its exit code, the
// problem said on err.
int ChooseProgramFile(const std::filesystem::path& dir, PageSession& session,
                      const std::optional<std::string>& controllerName,
                      std::optional<std::filesystem::path>& outputFile, std::optional<ControllerProfile>& profile,
                      std::optional<TranslatedRun>& translated, std::ostream& err);

// Says where the translation went, that it was proven and that no job list was written.
bool FinishTranslatedRun(const PageSession& session, const ControllerProfile& profile, const TranslatedRun& run,
                         std::ostream& out, std::ostream& err);

} // namespace torvelix
