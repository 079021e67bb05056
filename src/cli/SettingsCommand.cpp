/*
 * Cuts a stringer too long for the table as two programs for one board. PrepareTwoSettings comes
 * first: it insists on the native controller and puts the output file into the request.
 * RunInTwoSettings then plans from the page, stops on a refusal, and either prints the plan or
 * writes the one setting asked. The plan covers both settings even when one of them is written.
 */
#include "SettingsCommand.h"

#include "CheckCommand.h"
#include "CliOperator.h"
#include "DrawingExport.h"
#include "shared/PageDrawing.h"
#include "shared/PageSession.h"
#include "TranslateCommand.h"
#include "translate/ControllerProfile.h"
#include "check/CheckReport.h"
#include "shared/JobList.h"
#include "shared/PageCheck.h"
#include "pages/PageSettings.h"
#include "pages/StairPageController.h"
#include "util/CText.h"
#include "util/FileCommit.h"
#include "util/TextFile.h"


namespace torvelix {

namespace fs = std::filesystem;

std::optional<ControllerProfile> SettingsController(const fs::path& dir, const Session& session,
                                                    const std::optional<std::string>& controllerName,
                                                    std::ostream& err)
{
    std::optional<ControllerProfile> profile = ChosenController(dir, session, controllerName, err);
    // An empty profile skips this message and is returned as it is, so PrepareTwoSettings answers
    // 2 in both cases.
    if (profile && !profile->native) {
        // Another controller's translation of each setting is not made yet, so none is written.
        err << "torvelix-cli: --setting and --settings write the native controller's programs only: "
               "give --controller native\n";
        return std::nullopt;
    }
    return profile;
}

int PrepareTwoSettings(const fs::path& dir, Session& session, const std::optional<std::string>& controllerName,
                       const std::optional<fs::path>& outputFile, TwoSettingsRequest& request, std::ostream& err)
{
    if (!SettingsController(dir, session, controllerName, err))
        return 2;
    // The settings are planned from the program the page's Run would write, and the one
    // asked is written where that Run would have written it.
    request.outputFile = outputFile;
    // Refused before any planning, since without -o the program's place comes from the shop's
    // setup. --settings passes because it writes no program.
    if (!outputFile && session.setup.autorunPath.empty() && !request.planOnly) {
        err << "torvelix-cli: AUTORUNPATH is empty in setup.ini: give the program file with -o FILE\n";
        return 2;
    }
    return 0;
}

int RunInTwoSettings(PageSession& session, StairPageController& page, CliOperator& op, const TwoSettingsRequest& request,
                     std::ostream& out, std::ostream& err)
{
    const std::optional<PageSettings> planned = PlanPageInTwoSettings(page);
    if (!planned)
        return 1;
    const PageSettings& settings = *planned;
    const double board = static_cast<double>(session.writer.maxY);
    out << CFormat("Material Length Required: %.3f\n", board);
    if (!settings.plan.needed) {
        err << "This stringer fits the table: it is cut in one setting (leave out --setting).\n";
        return 1;
    }
    out << settings.boardSentence << "\n";
    if (!settings.refusal.empty()) {
        err << settings.refusal << "\n";
        return 1;
    }
    // The drawing sheet shows both settings and the slide (of the program a Run writes
    // setting by setting: the file named is the one this command writes, if any).
    if (request.drawings && request.drawings->any()) {
        // Done before planOnly is looked at, so --settings produces the drawings too when they are
        // asked for; a drawing that fails ends the run with no program written.
        DrawingSheet sheet = PageDrawingSheet(page, request.outputFile ? request.outputFile->string() : std::string());
        AddTwoSettingsToDrawing(sheet, settings);
        if (!WriteDrawingOutputs(sheet, *request.drawings, err))
            return 1;
    }
    if (request.planOnly) {
        for (int k = 0; k < 2; ++k)
            out << CFormat("Setting %d of 2: ", k + 1) << CheckStatusLine(settings.checks[k]) << "\n";
        out << CFormat("Between them: %s\n", settings.plan.instruction.c_str());
        out << CFormat("Setting 2 begins at Y %.3f of the board's first position.\n", settings.plan.splitY);
        return 0;
    }
    // setting counts from 1 and programs from 0, so setting 2 is programs[1]. A setting of 0 would
    // index before the array: the caller must give 1 or 2 unless planOnly is set, and that case
    // has returned above.
    const std::string& text = settings.plan.programs[request.setting - 1];
    std::optional<fs::path> file = request.outputFile;
    if (!file) {
        file = ChooseProgramFile(session, op);
        if (!file)
            return 1;
    }
    // With -o the one file is replaced atomically and the job list is left alone.
    if (request.outputFile) {
        if (!WriteFileAtomically(*file, text)) {
            err << CannotWriteMessage(*file) << "\n" << FileProblemText(*file, WriteProblemOf(*file)) << "\n";
            return 1;
        }
    } else {
        // The setting's program and the job list naming it take their places together, or
        // neither does.
        const std::optional<std::string> list = JobListText(session, page.job().stringersPerProgram);
        // Made before anything is staged, so a job list that cannot be composed ends the run
        // before the commit begins.
        if (!list) {
            err << JobListPathMessage(session) << "\n";
            return 1;
        }
        FileCommit commit(session.startDirectory);
        // The chain stops at the first failure, so commit runs only once both files are staged.
        // problem() then names the file at fault, and the job list gets a message of its own.
        if (!commit.stage(*file, text) || !commit.stage(JobListPath(session), *list) || !commit.commit()) {
            const CommitProblem& problem = commit.problem();
            err << (problem.file == JobListPath(session) ? std::string(kJobListFailedMessage)
                                                         : CannotWriteMessage(problem.file))
                << "\n" << FileProblemText(problem) << "\n";
            return 1;
        }
    }
    out << CFormat("Setting %d of 2: ", request.setting) << CheckStatusLine(settings.checks[request.setting - 1])
        << "\n";
    // After setting 1 the board still has to be moved for the second cut, so the plan's
    // instruction is repeated here; after setting 2 nothing is left to say.
    if (request.setting == 1)
        out << CFormat("Next: %s Then run setting 2.\n", settings.plan.instruction.c_str());
    return 0;
}

} // namespace torvelix
