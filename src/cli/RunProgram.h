#pragma once
// The program file a page command's or batch's Run writes: -o or the controller's own
// file, for the shop's controller or translated for another one.

#include "TranslateCommand.h"
#include "translate/ControllerProfile.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace torvelix {

struct PageSession;

struct RunProgram {
    std::optional<ControllerProfile> profile;
    std::optional<TranslatedRun> translated; // another controller's program

    // Chooses the file before the Run (see ChooseProgramFile): 0 when the run may go on,
    // else its exit code, the problem said on err.
    int choose(const std::filesystem::path& dir, PageSession& session, const std::optional<std::string>& controllerName,
               std::optional<std::filesystem::path>& outputFile, std::ostream& err);

    // The program's name: the controller's file is named by the Run (stringer.tap, or
    // stringer2.tap while that one is busy), so it is asked for after it.
    std::filesystem::path path(const PageSession& session, const std::optional<std::filesystem::path>& outputFile) const;

    // After a Run that wrote the program: for another controller's, says where the
    // translation went (see FinishTranslatedRun); false when that fails.
    bool finish(const PageSession& session, std::ostream& out, std::ostream& err) const;
};

} // namespace torvelix
