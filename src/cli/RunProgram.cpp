/*
 * Settles which file a Run writes and what follows it: choose comes before the Run and fills
 * profile and translated, path and finish come after it.
 */
#include "RunProgram.h"

#include "shared/PageSession.h"

namespace torvelix {

int RunProgram::choose(const std::filesystem::path& dir, PageSession& session,
                       const std::optional<std::string>& controllerName,
                       std::optional<std::filesystem::path>& outputFile, std::ostream& err)
{
    return ChooseProgramFile(dir, session, controllerName, outputFile, profile, translated, err);
}

std::filesystem::path RunProgram::path(const PageSession& session,
                                       const std::optional<std::filesystem::path>& outputFile) const
{
    return outputFile ? *outputFile
                      : std::filesystem::path(session.setup.controllerPath) / session.pages.autoOutputName;
}

bool RunProgram::finish(const PageSession& session, std::ostream& out, std::ostream& err) const
{
    // An empty translated means no translation was asked for, which counts as success. profile is
    // dereferenced when translated is set, so the two must be filled together.
    return !translated || FinishTranslatedRun(session, *profile, *translated, out, err);
}

} // namespace torvelix
