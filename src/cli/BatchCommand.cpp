#include "BatchCommand.h"

#include "CheckCommand.h"
#include "CliOperator.h"
#include "CommandLine.h"
#include "DrawingExport.h"
#include "RunProgram.h"
#include "SettingsCommand.h"
#include "ShopAccess.h"
#include "TranslateCommand.h"
#include "UsageError.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "batch/BatchDrawing.h"
#include "pages/BatchPageController.h"
#include "batch/LabelPrinting.h"
#include "check/CheckReport.h"
#include "pages/BatchSettingsFlow.h"
#include "shared/JobVerdict.h"
#include "util/CText.h"
#include "settings/SettingsLifecycle.h"
#include "translate/ControllerProfile.h"

#include <cstdlib>
#include <ostream>
#include <spawn.h>

// POSIX leaves this declaration to the program; posix_spawn needs it to hand the child our
// environment.
extern char** environ;

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// The label program is started and left to run; one that cannot be started is not
// reported.
void startDetached(const fs::path& program, const std::vector<std::string>& arguments)
{
    // The strings live here and argv only points into them, so the list must be complete before
    // the first pointer is taken: a later insert could move them.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

bool loadSettings(PageSession& session, const fs::path& dir, std::ostream& err)
{
    const SettingsLoad load = ReadSettings(session, dir);
    if (!load.ok)
        err << load.message << "\n" << load.detail << "\n";
    // A program is not cut from settings other than those the files say.
    for (const std::string& refused : load.refused)
        err << refused << "\n";
    return load.ok && load.refused.empty();
}

// Each record's verdict under the shop's code profile, one line each; a record that
// misses it is listed like any other (advice, never a reason to leave it out).
void PrintRecordVerdicts(PageSession& session, const fs::path& jobFile, std::ostream& out)
{
    BatchStore store;
    ReadJobFile(jobFile, store);
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        store.forEachRecord(layout, [&](const BatchRecord& record) {
            const JobVerdict verdict = RecordVerdict(session, record);
            out << CFormat("Layout %d %s: %s\n", record.layout, record.job.c_str(),
                           verdict.text.empty() ? "no stair to check" : verdict.text.c_str());
        });
    }
}

// The selected layout's two settings: the plan printed (setting 0), or the setting
// written where a Run writes. 0 printed or written, 1 refused (its message on err).
int RunBatchSettings(PageSession& session, BatchPageController& page, int setting, const DrawingOutputs& drawings,
                     const std::optional<fs::path>& outputFile, std::ostream& out, std::ostream& err)
{
    const int layoutIndex = page.batch().selectedLayout;
    const LayoutSettings* plan = nullptr;
    if (setting == 0) {
        const std::optional<LayoutSettings>& planned = page.planSettings();
        if (!planned)
            return 1; // not a layout of one stringer past the table: said on err
        out << LayoutBoardSentence(session, planned->boardLength, planned->fixture) << "\n";
        if (!planned->ok()) {
            err << planned->settings.refusal << "\n";
            return 1;
        }
        plan = &*planned;
    } else {
        if (!page.runSetting(setting))
            return 1;
        plan = &*page.settingsWritten();
        out << LayoutBoardSentence(session, plan->boardLength, plan->fixture) << "\n";
        const fs::path written =
            outputFile ? *outputFile : fs::path(session.setup.controllerPath) / session.pages.autoOutputName;
        out << "Program written: " << written.string() << "\n";
    }
    // The drawing sheet shows both settings and the slide.
    if (drawings.any()) {
        DrawingSheet sheet = LayoutDrawingSheet(session, page.batch(), layoutIndex, page.fixture(),
                                                outputFile ? outputFile->string() : std::string());
        AddTwoSettingsToDrawing(sheet, plan->settings);
        if (!WriteDrawingOutputs(sheet, drawings, err))
            return 1;
    }
    if (setting == 0) {
        for (int k = 0; k < 2; ++k)
            out << CFormat("Setting %d of 2: ", k + 1) << CheckStatusLine(plan->settings.checks[k]) << "\n";
        out << CFormat("Between them: %s\n", plan->settings.plan.instruction.c_str());
        out << CFormat("Setting 2 begins at Y %.3f of the board's first position.\n", plan->settings.plan.splitY);
        return 0;
    }
    out << CFormat("Setting %d of 2: ", setting) << CheckStatusLine(plan->settings.checks[setting - 1]) << "\n";
    if (setting == 1)
        out << CFormat("Next: %s Then run setting 2 (--setting 2); the layout stays to run until it is written.\n",
                       plan->settings.plan.instruction.c_str());
    else
        out << CFormat("Layout %d is Finished.\n", layoutIndex + 1);
    if (session.setup.printLabels != 0)
        out << "Labels written: " << LabelFilePath(session).string()
            << (HasLabelProgram(session) ? " (sent to the label program)"
                                         : " (not printed: print them from the Batch Process page)")
            << "\n";
    return 0;
}

} // namespace

int RunLengthsCommand(const fs::path& dir, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "torvelix-cli: lengths takes one job file\n";
        return 2;
    }
    // A lengths file written into the shop folder is written by the shop's one writer.
    ShopLock lock;
    if (InShopFolder(dir, LengthsFilePath(args[0])) && !TakeShop(dir, lock, err))
        return 1;
    PageSession session;
    if (!loadSettings(session, dir, err))
        return 1;
    // The preview is the run's own (drawings, the check): nothing else reads it.
    session.recorder.keepInMemory();
    const LengthsFileResult result = WriteLengthsFile(session, args[0]);
    if (!result.formatError.empty())
        err << result.formatError << "\n";
    for (const std::string& refused : result.refused)
        err << refused << "\n";
    (result.written ? out : err) << result.message << "\n";
    if (result.written)
        PrintRecordVerdicts(session, args[0], out);
    // A lengths file with a record left without its length is not a complete result.
    return result.written && result.formatError.empty() && result.refused.empty() ? 0 : 1;
}

int RunBatchCommand(const fs::path& dir, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    bool force)
{
    std::optional<fs::path> jobFile;
    std::optional<fs::path> outputFile;
    std::optional<fs::path> reportFile;
    int layoutNumber = 0;
    std::optional<int> fixture;
    std::optional<std::string> controllerName;
    DrawingOutputs drawings;
    int setting = 0;       // --setting 1|2: that setting of a layout cut in two
    bool planOnly = false; // --settings: the two settings' plan printed, nothing written
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& word = args[i];
            if (word == "--settings") {
                planOnly = true;
            } else if (word == "--setting") {
                if (i + 1 >= args.size())
                    throw UsageError{word + " needs a value"};
                const std::string& value = args[++i];
                if (value != "1" && value != "2")
                    throw UsageError{"--setting takes 1 or 2, not " + value};
                setting = value[0] - '0';
            } else if (word == "--layout" || word == "--fixture" || word == "-o" || word == "--controller" || word == "--report") {
                if (i + 1 >= args.size())
                    throw UsageError{word + " needs a value"};
                const std::string& value = args[++i];
                if (word == "--layout")
                    layoutNumber = WholeOption(word, value);
                else if (word == "--fixture")
                    fixture = WholeOption(word, value);
                else if (word == "--controller")
                    controllerName = value;
                else if (word == "--report")
                    reportFile = value;
                else
                    outputFile = value;
            } else if (word == "--dxf" || word == "--pdf" || word == "--preview") {
                if (i + 1 >= args.size())
                    throw UsageError{word + " needs a file"};
                drawings.take(word, args[++i]);
            } else if (!jobFile && word.rfind("-", 0) != 0) {
                jobFile = word;
            } else if (word.rfind("-", 0) == 0) {
                throw UsageError{UnknownOptionProblem("batch", word)};
            } else {
                throw UsageError{"unknown batch argument " + word};
            }
        }
        if (!jobFile)
            throw UsageError{"batch needs a job file"};
        if (layoutNumber < 1 || layoutNumber > kMaxBatchLayouts)
            throw UsageError{"batch needs --layout N (1 to 500)"};
        // The report shows one board position: a two-setting layout's would mislead.
        if ((setting != 0 || planOnly) && reportFile)
            throw UsageError{"--setting and --settings make no report: leave out --report"};
        if (setting != 0 && planOnly)
            throw UsageError{"--settings prints the plan and writes nothing: leave out --setting"};
    } catch (const UsageError& usage) {
        return ReportUsage(err, usage);
    }

    // A batch run writes its program files into the shop folder and saves the job file:
    // the lock is taken before the job file is read, so a run waiting for another reads
    // what that one saved.
    ShopLock lock;
    if (!TakeShop(dir, lock, err))
        return 1;
    PageSession session;
    if (!loadSettings(session, dir, err))
        return 1;
    // Another controller's program: the batch writes its own beside it, then it is translated.
    RunProgram program;
    if (setting != 0 || planOnly) {
        // Each setting is planned and proven on the shop's own program.
        const std::optional<ControllerProfile> profile = SettingsController(dir, session, controllerName, err);
        if (!profile)
            return 2;
        session.shop.controller = profile->name;
        if (outputFile) {
            session.setup.autorunPath.clear(); // the program goes where -o says
        } else if (session.setup.autorunPath.empty() && !planOnly) {
            err << "torvelix-cli: AUTORUNPATH is empty in setup.ini: give the program file with -o FILE\n";
            return 2;
        }
    } else if (const int code = program.choose(dir, session, controllerName, outputFile, err)) {
        return code;
    }
    // The preview is the run's own (drawings, the check): nothing else reads it.
    session.recorder.keepInMemory();
    WindowCalls window;
    window.startProgram = startDetached;

    CliOperator op(err, outputFile);
    op.setForce(force);
    BatchPageController page(session, window, op);
    const JobFileResult read = ReadJobFile(*jobFile, page.batch().store);
    if (!ReportJobFileRead(read, err))
        return 1;
    if (read.result == 2) {
        err << "This file does not contain stringer lengths.\n"
               "torvelix-cli lengths JOBFILE writes a copy with them.\n";
        return 1;
    }
    page.activate();
    if (fixture)
        page.fixtureChanged(*fixture);
    int line = -1;
    for (size_t i = 0; i < page.lines().size(); ++i)
        if (page.lines()[i].layoutIndex == layoutNumber - 1) {
            line = static_cast<int>(i);
            break;
        }
    if (line < 0) {
        err << "The job file has no layout " << layoutNumber << ".\n";
        return 1;
    }
    page.selectLine(line);
    if (setting != 0 || planOnly)
        return RunBatchSettings(session, page, setting, drawings, outputFile, out, err);
    auto programPath = [&] { return program.path(session, outputFile); };
    if (!page.run()) {
        if (op.checkRefused() && session.check) {
            PrintCheckRefusal(out, err, *session.check);
            if (reportFile)
                WriteReport(*reportFile, session, programPath().string(), err);
        }
        return 1;
    }
    if (!program.translated)
        out << "Program written: " << programPath().string() << "\n";
    if (!PrintWrittenCheck(out, err, session, reportFile, programPath().string()))
        return 1;
    if (!program.finish(session, out, err))
        return 1;
    // The command line prints nothing itself: the shop's label program is started when
    // there is one here; otherwise it says where the labels are, to be printed from the
    // Batch Process page (Print Labels, or Save Labels as PDF...).
    if (session.setup.printLabels != 0)
        out << "Labels written: " << LabelFilePath(session).string()
            << (HasLabelProgram(session) ? " (sent to the label program)"
                                         : " (not printed: print them from the Batch Process page)")
            << "\n";
    if (drawings.any()
        && !WriteDrawingOutputs(LayoutDrawingSheet(session, page.batch(), layoutNumber - 1, page.fixture(), programPath().string()),
                                drawings, err))
        return 1;
    return 0;
}

} // namespace torvelix
