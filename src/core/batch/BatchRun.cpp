#include "batch/BatchGenerate.h"

#include "shared/PageSession.h"
#include "batch/BatchPlan.h"
#include "batch/BatchSettings.h"
#include "batch/LabelPrinting.h"
#include "batch/LayoutMeasure.h"
#include "batch/LayoutStock.h"
#include "gcode/ProgramFraming.h"
#include "shared/ControllerRun.h"
#include "shared/JobList.h"
#include "shared/PageCheck.h"
#include "shared/Operator.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>

namespace torvelix {

namespace fs = std::filesystem;

using namespace batchplan;

namespace {

// What a layout needs before anything is generated; the message when it cannot run.
std::string refusal(const PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
{
    const StringerSettings& settings = session.stringer;
    if (fixture < 0 || static_cast<size_t>(fixture) >= settings.fixtures.size())
        return settings.fixtures.empty() ? "Add a fixture in Setup first." : "Select a fixture position first.";
    auto hasMaterial = [&](const StairJob& job) {
        return job.material >= 0 && static_cast<size_t>(job.material) < settings.materials.size();
    };
    for (size_t index = 0; index < layout.size(); ++index) {
        const BatchRecord& record = layout[index];
        if (record.runFlag != kRunFlagRun)
            continue;
        if (settings.materials.empty() && (record.cutType == kBatchBox || record.cutType == kBatchMiterRise))
            return "Add a material in Setup first.";
        if ((record.cutType == kBatchBox && !hasMaterial(session.pages.box))
            || (record.cutType == kBatchMiterRise && !hasMaterial(session.pages.miterRise)))
            return "Select a material first.";
        // A stringer the program cannot cut is not left out of the program unnoticed.
        if (record.cutType == kBatchBox && boxSteps(record.bottomCut).empty())
            return CFormat("Layout %d, stringer %d: the bottom cut \"%s\" is not one this program cuts.",
                           record.layout, static_cast<int>(index) + 1, record.bottomCutName.c_str());
        if (record.cutType == kBatchBox || record.cutType == kBatchMiterRise) {
            if (record.steps <= 0 || !(record.rise > 0.0f) || !(record.run > 0.0f))
                return CFormat("Layout %d, stringer %d: the rises, rise and run must be positive.", record.layout,
                               static_cast<int>(index) + 1);
        }
    }
    return {};
}

} // namespace

std::string NothingToRunMessage(const std::vector<BatchRecord>& layout, int layoutIndex)
{
    auto cuts = [](const BatchRecord& r) { return r.cutType == kBatchBox || r.cutType == kBatchMiterRise; };
    bool anyFinished = false;
    for (const BatchRecord& record : layout) {
        if (record.runFlag == kRunFlagRun && cuts(record))
            return {};
        anyFinished = anyFinished || (record.runFlag >= kRunFlagFinished && cuts(record));
    }
    const int number = layoutIndex + 1;
    // Every stringer already cut, or some left out by hand: the operator is told which.
    const bool allFinished = anyFinished && std::all_of(layout.begin(), layout.end(), [&](const BatchRecord& r) {
                                 return !cuts(r) || r.runFlag >= kRunFlagFinished;
                             });
    if (allFinished)
        return CFormat("Layout %d: every stringer is Finished \u2014 clear their marks to cut them again.", number);
    return CFormat("Layout %d: no stringer is marked to run \u2014 check the stringers to cut.", number);
}

std::vector<ShortStringerLength> ShortStringerLengths(PageSession& session, const std::vector<BatchRecord>& layout,
                                                      int fixture)
{
    std::vector<ShortStringerLength> found;
    const std::vector<Fixture>& fixtures = session.stringer.fixtures;
    if (fixture < 0 || static_cast<size_t>(fixture) >= fixtures.size())
        return found;
    // A length is computed as a lengths file writes it: the largest table Y of the
    // stringer cut from the fixture's own Y, so it counts that Y too. The board the
    // stringer takes along the table is that less the fixture's Y, and the next
    // stringer starts the recorded length further on: a recorded length shorter than
    // the board puts the next stringer over this one. Lengths are written to 0.001.
    const double start = fixtures[static_cast<size_t>(fixture)].y;
    PageJobs& pages = session.pages;
    const int boxFixture = pages.box.fixture;
    const int miterFixture = pages.miterRise.fixture;
    pages.box.fixture = pages.miterRise.fixture = fixture;
    StringerLengths lengths;
    for (size_t index = 0; index < layout.size(); ++index) {
        const BatchRecord& record = layout[index];
        if (record.runFlag != kRunFlagRun || (record.cutType != kBatchBox && record.cutType != kBatchMiterRise))
            continue;
        const float computed = lengths(session, record);
        if (static_cast<double>(record.stringerLength) + 0.0005 < static_cast<double>(computed) - start)
            found.push_back({static_cast<int>(index), record.stringerLength, computed});
    }
    pages.box.fixture = boxFixture;
    pages.miterRise.fixture = miterFixture;
    return found;
}

std::string ShortLengthMessage(const BatchRecord& record, const ShortStringerLength& shortLength)
{
    return CFormat("Layout %d, stringer %d (%s): its Stringer Length is %.3f in, but this shop computes %.3f in for "
                   "it, so the next stringer would be cut over it. Create the lengths again (a lengths file of "
                   "the job file, torvelix-cli lengths) and cut from that file.",
                   record.layout, shortLength.recordIndex + 1, record.job.c_str(),
                   static_cast<double>(shortLength.recorded), static_cast<double>(shortLength.computed));
}

std::string LayoutRunRefusal(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex, int fixture)
{
    if (std::string nothing = NothingToRunMessage(layout, layoutIndex); !nothing.empty())
        return nothing;
    if (std::string refused = refusal(session, layout, fixture); !refused.empty())
        return refused;
    const std::vector<ShortStringerLength> found = ShortStringerLengths(session, layout, fixture);
    std::string text;
    for (const ShortStringerLength& shortLength : found)
        text += (text.empty() ? "" : "\n") + ShortLengthMessage(layout[static_cast<size_t>(shortLength.recordIndex)],
                                                                 shortLength);
    return text;
}

std::string BatchFileMessage(const PageSession& session, const CommitProblem& problem)
{
    const fs::path& file = problem.file;
    std::string first;
    if (file == session.pages.lastProgram)
        first = "Can't open output file.";
    else if (file.filename() == "jobs.tap" && file.parent_path() == fs::path(session.setup.autorunPath))
        first = kJobListFailedMessage;
    else
        first = CannotWriteMessage(file);
    return first + "\n" + FileProblemText(problem) + "\nNothing of this run was put in place.";
}

LayoutRunResult RunLayoutProgram(PageSession& session, Operator& op, const std::vector<BatchRecord>& layout,
                                 int layoutIndex, int fixture, FileCommit& commit, const LongLayoutHook& longer)
{
    LayoutRunResult result;
    // Nothing is generated, written or marked for a layout that would cut nothing or cut
    // its stringers over each other.
    if (const std::string refused = LayoutRunRefusal(session, layout, layoutIndex, fixture); !refused.empty()) {
        op.message(refused);
        result.refusal = refused;
        return result;
    }
    const bool printLabels = session.setup.printLabels != 0;
    const PageJobsKept kept(session);
    std::string labels;
    LayoutFiles files = GenerateLayout(session, layout, fixture, session.startDirectory,
                                       printLabels ? &labels : nullptr, &commit);
    // A stringer missing from the program is not a program to cut.
    if (!files.unwritten.empty()) {
        // A number the writer refused is named with its file; the file itself was fine.
        op.message(files.unwrittenRefusal.empty()
                       ? CannotWriteMessage(files.unwritten) + "\n" + FileProblemText(files.unwritten, 0)
                       : CFormat("%s\n(%s)", files.unwrittenRefusal.c_str(), files.unwritten.string().c_str()));
        commit.rollback();
        return result;
    }
    std::string program;
    std::vector<JoinedSpan> spans;
    if (const std::string problem = JoinLayoutText(session, layout, files, program, &spans); !problem.empty()) {
        op.message(problem);
        commit.rollback();
        return result;
    }
    // The joined program is played on the machine, and cut out of the layout's board,
    // before anything is written: with errors, and No to the question, there is no
    // program, no label and no mark.
    // Each stringer is measured against its own record there too.
    const CheckResult& checked = SimulateLayoutProgram(session, layout, files, program, spans, fixture);
    if (session.check)
        NoteLayoutTooLong(session, layout, fixture, *session.check);
    // One stringer longer than the table: cut in two settings, when taken. Nothing of the
    // one-setting run is put in place then.
    if (longer) {
        const std::optional<int> record = TwoSettingsRecord(session, layout, checked);
        const LongLayoutChoice choice = longer(LongLayoutProgram{record.value_or(-1), files, program, spans, checked});
        if (choice != LongLayoutChoice::OneSetting) {
            commit.rollback();
            result.twoSettings = choice == LongLayoutChoice::TwoSettings;
            return result;
        }
    }
    // A board longer than the table: which stringer, and how it can be cut, before the
    // check's question (a program written anyway is the operator's, as with any error).
    if (const std::string refused = LayoutSettingsRefusal(session, layout, layoutIndex, fixture, checked);
        !refused.empty())
        op.message(refused);
    if (!ConfirmCheckedProgram(op, checked)) {
        result.refusedByCheck = true;
        commit.rollback();
        return result;
    }
    // For another controller the program staged is its translation, proven on the layout's board.
    if (!TranslateRunProgram(session, op, program, LayoutStock(session, layout, spans, fixture), &result.refusal)) {
        commit.rollback();
        return result;
    }
    const std::optional<fs::path> output = ChooseProgramFile(session, op);
    if (!output) {
        commit.rollback();
        return result; // the save dialog was cancelled
    }
    // The program files of earlier runs that this run does not write go with the commit:
    // a folder holds the program files of its last run only.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.startDirectory, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && IsBatchFileName(entry.path().filename().string())
            && !commit.staged(entry.path()))
            commit.remove(entry.path());
    }
    // The labels and the program are written aside; they take their places with the
    // rest of the run's files or not at all.
    if (printLabels && !commit.stage(LabelFilePath(session), WithCrLf(labels))) {
        op.message(BatchFileMessage(session, commit.problem()));
        commit.rollback();
        return result;
    }
    if (!commit.stage(*output, program)) {
        op.message(BatchFileMessage(session, commit.problem()));
        commit.rollback();
        return result;
    }
    result.produced = true;
    result.program = *output;
    result.boards = files.boards;
    result.stringers = files.stringers;
    // A pair gets a label for each board.
    if (printLabels)
        result.labelCopies = session.pages.box.stringerType == kBoth ? 2 : 1;
    return result;
}

} // namespace torvelix
