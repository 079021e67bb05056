#include "pages/BatchPageController.h"

#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchSettings.h"
#include "batch/LabelPrinting.h"
#include "check/CheckReport.h"
#include "shared/JobList.h"
#include "pages/RunStatus.h"
#include "pages/StairPageController.h"
#include "stringers/box/BoxStringer.h"
#include "shared/ControllerRun.h"
#include "util/CText.h"
#include "util/InchText.h"
#include "util/FileCommit.h"

#include <cerrno>

#include <algorithm>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// The records a job file's read left out, in one message.
void ReportRefused(Operator& op, const std::vector<std::string>& refused)
{
    std::string text;
    for (const std::string& line : refused)
        text += (text.empty() ? "" : "\n") + line;
    if (!text.empty())
        op.message(text, Icon::Warning);
}

} // namespace

BatchPageController::BatchPageController(PageSession& session, WindowCalls& window, Operator& op)
    : m_session(session)
    , m_window(window)
    , m_operator(op)
{
    m_batch.store.clear();
    m_batch.store.path.clear();
    m_batch.selectedLine = -1;
    m_batch.selectedLayout = -1;
    // The Box and Miter Rise pages give a job loaded from the list back through this.
    m_session.batchEdit.returnStringer = [this](Operator& op, StairJob& job, float length) {
        return ReturnStringerToBatch(m_session, m_batch, m_window, op, job, length);
    };
}

// The pages hold no way back into a list that is gone.
BatchPageController::~BatchPageController() { m_session.batchEdit.returnStringer = nullptr; }

int BatchPageController::selectedLine() const { return m_batch.selectedLine; }

int BatchPageController::fixture() const { return m_session.pages.box.fixture; }

std::vector<std::string> BatchPageController::fixtureNames() const
{
    std::vector<std::string> names;
    for (const Fixture& fixture : m_session.stringer.fixtures)
        names.push_back(fixture.name);
    return names;
}

BatchRecord* BatchPageController::recordOf(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return nullptr;
    const BatchListLine& l = m_lines[static_cast<size_t>(line)];
    if (l.refused)
        return nullptr;
    std::vector<BatchRecord>& layout = m_batch.store.layout(l.layoutIndex);
    return static_cast<size_t>(l.recordIndex) < layout.size() ? &layout[static_cast<size_t>(l.recordIndex)]
                                                              : nullptr;
}

std::string BatchPageController::lineText(int line) const
{
    if (line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return {};
    const BatchListLine& l = m_lines[static_cast<size_t>(line)];
    if (l.refused) {
        const BatchStore::RefusedLine& refused = m_batch.store.refusedLines.at(static_cast<size_t>(l.recordIndex));
        return CFormat("--- line %d, refused (%s): %s", refused.lineNumber, refused.reason.c_str(),
                       refused.shown.c_str());
    }
    return FormatListLine(m_batch.store.record(l.layoutIndex, l.recordIndex), m_widths);
}

const BatchRecord* BatchPageController::recordOf(int line) const
{
    return const_cast<BatchPageController*>(this)->recordOf(line);
}

void BatchPageController::buildList()
{
    m_lines.clear();
    m_lengthProblems.clear();
    // Every layout that holds records, in layout order: a file whose layout numbers have
    // gaps is listed whole.
    m_verdicts.clear();
    ++m_listVersion;
    BatchStore& store = m_batch.store;
    store.refreshCutNames();
    // Every name whole: the list scrolls sideways rather than cutting a job's name. The
    // widths are taken in the same pass as the verdicts: a layout kept as its lines is
    // read once.
    m_widths = BatchListWidths{.length = true};
    int records = 0;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout)
        records += store.recordCount(layout);
    m_lines.reserve(static_cast<size_t>(records));
    // The layouts are read without being unpacked: a file of 100,000 records stays as
    // its lines, and the list's lines share the few verdict texts there are.
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        int index = 0;
        store.forEachRecord(layout, [&](const BatchRecord& record) {
            m_widths.hold(record);
            const JobVerdict verdict = RecordVerdict(m_session, record);
            const char* code = verdict.state == JobVerdict::State::Meets   ? "meets"
                               : verdict.state == JobVerdict::State::Fails ? "FAILS"
                                                                           : "";
            const std::string& text = *m_verdicts.insert(verdict.text).first;
            m_lines.push_back({LineColour::Skip, LineCheck::Unchecked, layout, index++, code, text});
        });
    }
    // The records refused at read follow, so the operator sees that the file holds them.
    for (int index = 0; index < static_cast<int>(store.refusedLines.size()); ++index) {
        const std::string& reason = *m_verdicts.insert(store.refusedLines[static_cast<size_t>(index)].reason).first;
        m_lines.push_back({.layoutIndex = -1, .recordIndex = index, .code = "", .verdict = reason, .refused = true});
    }
    m_header = FormatListHeader(m_widths);
    if (m_batch.selectedLine >= static_cast<int>(m_lines.size()))
        m_batch.selectedLine = -1;
    updateChecks();
    updateCounters();
}

void BatchPageController::updateChecks()
{
    for (size_t line = 0; line < m_lines.size(); ++line) {
        BatchListLine& l = m_lines[line];
        if (l.refused)
            continue; // grey and unchecked, whatever is selected
        const int flag = m_batch.store.runFlag(l.layoutIndex, l.recordIndex);
        l.colour = flag == kRunFlagSkip ? LineColour::Skip : flag == kRunFlagRun ? LineColour::Run : LineColour::Finished;
        if (l.layoutIndex != m_batch.selectedLayout)
            l.check = LineCheck::Unchecked;
        else
            l.check = flag == kRunFlagSkip ? LineCheck::Unchecked
                      : flag == kRunFlagRun ? LineCheck::Checked
                                            : LineCheck::Indeterminate;
    }
}

void BatchPageController::updateCounters()
{
    const BatchStore& store = m_batch.store;
    m_layoutsInList = CFormat("%d", store.layoutsInList());
    int remaining = 0;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        const int records = store.recordCount(layout);
        for (int record = 0; record < records; ++record)
            if (store.runFlag(layout, record) == kRunFlagRun) {
                ++remaining;
                break;
            }
    }
    m_layoutsRemaining = CFormat("%d", remaining);
}

void BatchPageController::previewSelectedLayout()
{
    BeginPreview(m_session);
    // Only the selected layout's program is checked: nothing else stands under it.
    m_session.check.reset();
    m_session.simulation.reset();
    m_session.layoutCheck.reset();
    m_session.checkNote.clear();
    if (!m_lengthProblems.empty()) {
        for (const auto& [line, problem] : m_lengthProblems)
            m_lines[static_cast<size_t>(line)].shortLength = false;
        m_lengthProblems.clear();
        ++m_listVersion;
    }
    const int layout = m_batch.selectedLayout;
    if (layout < 0) {
        ShowPreview(m_session);
        return;
    }
    const std::vector<BatchRecord>& records = m_batch.store.layout(layout);
    // A layout its Run would refuse is not drawn as if it were cut: the line under the
    // preview says why, as the Run would.
    if (std::string nothing = NothingToRunMessage(records, layout); !nothing.empty()) {
        m_session.checkNote = std::move(nothing);
        ShowPreview(m_session);
        return;
    }
    const std::vector<ShortStringerLength> shortLengths = ShortStringerLengths(m_session, records, fixture());
    if (!shortLengths.empty()) {
        for (size_t line = 0; line < m_lines.size(); ++line) {
            BatchListLine& l = m_lines[line];
            if (l.layoutIndex != layout)
                continue;
            for (const ShortStringerLength& s : shortLengths)
                if (s.recordIndex == l.recordIndex) {
                    l.shortLength = true;
                    m_lengthProblems[static_cast<int>(line)] =
                        ShortLengthMessage(records[static_cast<size_t>(s.recordIndex)], s);
                }
        }
        ++m_listVersion;
        // Under the preview in short: the first such stringer, both lengths and what to
        // do (the list's tooltips and the Run say it in full).
        const ShortStringerLength& first = shortLengths.front();
        const BatchRecord& record = records[static_cast<size_t>(first.recordIndex)];
        m_session.checkNote = CFormat("Layout %d, stringer %d (%s): Stringer Length %.3f in, this shop computes %.3f "
                                      "in \u2014 create the lengths again.",
                                      record.layout, first.recordIndex + 1, record.job.c_str(),
                                      static_cast<double>(first.recorded), static_cast<double>(first.computed));
        if (shortLengths.size() > 1)
            m_session.checkNote += CFormat(" (%zu stringers are short.)", shortLengths.size());
        ShowPreview(m_session);
        return;
    }
    // The check of the program this layout's Run would write, under its drawing.
    std::optional<CheckResult> check = CheckLayoutProgram(m_session, records, fixture());
    if (check)
        NoteLayoutTooLong(m_session, records, fixture(), *check);
    PreviewLayout(m_session, records, fixture());
    m_session.layoutCheck = std::move(check);
    ShowPreview(m_session);
}

std::string BatchPageController::lengthProblem(int line) const
{
    const auto found = m_lengthProblems.find(line);
    return found == m_lengthProblems.end() ? std::string() : found->second;
}

void BatchPageController::activate()
{
    BatchSession& batch = m_batch;
    const int remembered = batch.selectedLine;
    batch.selectedLine = -1;
    m_session.writer.maxY = 0.0f;
    // The preview starts empty, so no check of another page's program stands under it.
    m_session.check.reset();
    m_session.simulation.reset();
    BeginPreview(m_session);
    ShowPreview(m_session);
    ShowChecked(m_session); // nor another page's finished board
    buildList();
    if (remembered >= 0 && static_cast<size_t>(remembered) < m_lines.size()) {
        bool reselect = true;
        if (m_batch.boxReturn == BatchReturn::Returned)
            m_batch.boxReturn = BatchReturn::Idle;
        else if (m_batch.miterReturn == BatchReturn::Returned)
            m_batch.miterReturn = BatchReturn::Idle;
        else
            reselect = !batch.store.path.empty();
        if (reselect)
            selectLine(remembered);
    }
    m_session.setup.lastPage = kBatchPage;
}

void BatchPageController::leave()
{
    // The line under the preview is the batch page's: a page shows its own check.
    m_session.checkNote.clear();
    m_session.layoutCheck.reset();
    // The Box and Miter Rise pages keep the fixture chosen here.
    m_session.pages.miterRise.fixture = m_session.pages.box.fixture;
}

void BatchPageController::browse()
{
    BatchSession& batch = m_batch;
    FileDialog dialog;
    dialog.folder = batch.lastJobFolder.empty() ? m_session.startDirectory : batch.lastJobFolder;
    dialog.filters = {{"CSV files (*.csv)", "*.csv"}, {"All files (*.*)", "*.*"}};
    dialog.askBeforeReplacing = false;
    const std::optional<fs::path> chosen = m_operator.chooseOpenFile(dialog);
    if (!chosen)
        return;
    batch.lastJobFolder = chosen->parent_path();
    if (openJobFile(*chosen) != 2)
        return;
    if (!m_operator.askYesNo("This file does not contain stringer lengths.\nWould you like to calculate lengths now?"))
        return;
    if (m_session.readOnly) {
        m_operator.message("This shop is open read-only (it is open in another window): the lengths file is not "
                           "written here.");
        return;
    }
    const LengthsFileResult lengths = WriteLengthsFile(m_session, *chosen, progress);
    if (!lengths.formatError.empty())
        m_operator.message(lengths.formatError);
    // A lengths file that was written is opened below, and its read names the records
    // refused there.
    if (!lengths.written)
        ReportRefused(m_operator, lengths.refused);
    m_operator.message(lengths.message);
    // The lengths file just made is the one the operator wants listed: it is opened as
    // Browse would open it.
    if (lengths.written)
        openJobFile(lengths.path);
}

int BatchPageController::openJobFile(const fs::path& file)
{
    BatchSession& batch = m_batch;
    // A board waiting for its setting 2 belongs to the old file's layout; the same file
    // read again (changed by another program) keeps it, and its setting 2 is written
    // only while the layout still makes the program setting 1 was planned from.
    if (batch.store.path != file)
        m_settings = BatchSettingsFlow{};
    batch.store.clear();
    batch.selectedLine = -1;
    batch.selectedLayout = -1;
    m_lines.clear();
    m_lengthProblems.clear();
    // Nothing is selected in a file just opened: no check stands under its preview.
    m_session.check.reset();
    m_session.simulation.reset();
    m_session.layoutCheck.reset();
    m_session.checkNote.clear();
    // A stringer still out for editing belongs to the old file: it cannot go back into
    // a record of the new one, and its page gets the operator's own job back.
    m_session.pages.box.fromBatch = false;
    m_session.pages.miterRise.fromBatch = false;
    GiveBackOwnJob(m_session, true);
    GiveBackOwnJob(m_session, false);
    m_batch.boxReturn = m_batch.miterReturn = BatchReturn::Idle;
    BeginPreview(m_session);
    ShowPreview(m_session);
    m_pathText = file.string();
    const JobFileResult read = ReadJobFile(file, batch.store);
    ReportRefused(m_operator, read.refused);
    if (read.result == 1) {
        buildList();
        return 1;
    }
    // A file only partly read, or without lengths, is not listed: its stringers could
    // not be placed along the table.
    batch.store.clear();
    updateCounters();
    if (read.result == 0 && !read.message.empty())
        m_operator.message(read.message + "\n" + read.detail);
    return read.result;
}

void BatchPageController::selectLine(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return;
    m_batch.selectedLine = line;
    m_batch.selectedLayout = m_lines[static_cast<size_t>(line)].layoutIndex;
    updateChecks();
    previewSelectedLayout();
}

void BatchPageController::checkChanged(int line, LineCheck state)
{
    BatchRecord* record = recordOf(line);
    if (!record)
        return;
    const char* question = "Do you want to clear this run flag?";
    int flag = state == LineCheck::Unchecked ? kRunFlagSkip : kRunFlagRun;
    if (record->runFlag >= kRunFlagFinished && state != LineCheck::Indeterminate) {
        if (!m_operator.askYesNo(question)) {
            updateChecks();
            return;
        }
        flag = kRunFlagRun;
    } else if (record->runFlag == kRunFlagRun && state == LineCheck::Unchecked) {
        if (!m_operator.askYesNo(question)) {
            updateChecks();
            return;
        }
    } else if (state == LineCheck::Indeterminate) {
        // Finished is what a run marks; a click that gives the third state keeps the
        // record as it was.
        flag = record->runFlag;
    }
    record->runFlag = flag;
    selectLine(line);
    updateCounters();
}

void BatchPageController::edit()
{
    BatchRecord* record = recordOf(m_batch.selectedLine);
    if (!record || (record->cutType != kBatchBox && record->cutType != kBatchMiterRise))
        return;
    const BatchListLine& line = m_lines[static_cast<size_t>(m_batch.selectedLine)];
    const bool box = record->cutType == kBatchBox;
    StairJob& job = box ? m_session.pages.box : m_session.pages.miterRise;
    // The page's own job waits while the record is edited there (a second Edit keeps the
    // one taken first: the page then holds a record, not the operator's job).
    std::optional<StairJob>& own = box ? m_session.batchEdit.boxOwnJob : m_session.batchEdit.miterOwnJob;
    if (!own) {
        own = job;
        if (!box) {
            m_session.batchEdit.miterOwnTopCutWidth = m_session.stringer.topCutWidth;
            m_session.batchEdit.miterOwnFixtureY = m_session.pages.miterFixtureY;
        }
    }
    LoadRecordIntoPage(m_session, *record);
    job.fromBatch = true;
    job.batchLayout = line.layoutIndex;
    job.batchRecord = line.recordIndex;
    (box ? m_batch.boxReturn : m_batch.miterReturn) = BatchReturn::Editing;
    // The stringer is edited where a cleared page starts it: on the fixture's own Y.
    const int fixture = job.fixture;
    if (fixture >= 0 && static_cast<size_t>(fixture) < m_session.stringer.fixtures.size())
        FixtureYPosition(box ? m_session.pages.boxFixtureY : m_session.pages.miterFixtureY, m_session.stringer,
                         fixture) = m_session.stringer.fixtures[static_cast<size_t>(fixture)].y;
    if (m_window.switchPage)
        m_window.switchPage(box ? kBoxPage : kMiterRisePage);
}

std::vector<std::string> BatchPageController::information() const
{
    const BatchRecord* record = recordOf(m_batch.selectedLine);
    if (!record)
        return {};
    std::vector<std::string> lines = StringerInformation(*record);
    const JobVerdict verdict = RecordVerdict(m_session, *record);
    if (!verdict.text.empty())
        lines.push_back("Code: " + verdict.text);
    return lines;
}

void BatchPageController::fixtureChanged(int fixture)
{
    PageJobs& pages = m_session.pages;
    pages.box.fixture = fixture;
    pages.miterRise.fixture = fixture;
    // The other two of the first three positions start at their fixtures' Y again.
    const std::vector<Fixture>& fixtures = m_session.stringer.fixtures;
    for (int other = 0; other < 3 && static_cast<size_t>(other) < fixtures.size(); ++other) {
        if (other == fixture)
            continue;
        FixtureYPosition(pages.boxFixtureY, m_session.stringer, other) = fixtures[static_cast<size_t>(other)].y;
        FixtureYPosition(pages.miterFixtureY, m_session.stringer, other) = fixtures[static_cast<size_t>(other)].y;
    }
    previewSelectedLayout();
}

bool BatchPageController::putInPlace(FileCommit& commit, const Staged& staged)
{
    BatchSession& batch = m_batch;
    std::vector<BatchRecord>& layout = batch.store.layout(batch.selectedLayout);
    auto refuse = [&](const std::string& message) {
        commit.rollback();
        m_operator.message(message);
        return false;
    };
    // The job list names the controller's program; a program chosen in the save dialog
    // is not the controller's. C counts the boards the one program cuts.
    // A program the controller is not told of is not cut: nothing is marked Finished.
    // (The two-head controller's only.)
    if (!m_session.setup.autorunPath.empty() && RunsWriteNative(m_session)) {
        const std::optional<std::string> list = JobListText(m_session, staged.boards);
        if (!list)
            return refuse(JobListPathMessage(m_session));
        if (!commit.stage(JobListPath(m_session), *list))
            return refuse(BatchFileMessage(m_session, commit.problem()));
    }
    const std::vector<BatchRecord> before = layout;
    // Setting 1 of 2 marks nothing: the stringer is still to cut until setting 2 is written.
    if (staged.marksFinished)
        for (BatchRecord& record : layout)
            record.runFlag = kRunFlagFinished;
    auto restoreFlags = [&] { layout = before; };
    // The job file is saved only over the file that was read: one another program saved
    // meanwhile is read again, and the operator asked.
    std::string jobText;
    const bool saves = staged.marksFinished && !batch.store.path.empty();
    if (saves) {
        std::error_code error;
        if (!fs::is_regular_file(batch.store.path, error)) {
            restoreFlags();
            return refuse(CannotWriteMessage(batch.store.path) + "\n" + FileProblemText(batch.store.path, ENOENT));
        }
        if (!JobFileUnchanged(batch.store)) {
            restoreFlags();
            commit.rollback();
            return jobFileChanged();
        }
        // Saved before the layout is drawn again: the save computes every length and
        // leaves an empty preview.
        jobText = JobFileText(m_session, batch.store);
        if (!commit.stage(batch.store.path, jobText)) {
            restoreFlags();
            return refuse(BatchFileMessage(m_session, commit.problem()));
        }
    }
    if (!commit.commit()) {
        restoreFlags();
        return refuse(BatchFileMessage(m_session, commit.problem()));
    }
    if (saves)
        batch.store.identity = IdentityOf(batch.store.path, jobText);
    if (staged.marksFinished)
        batch.lastRun = {batch.selectedLayout, before, m_session.check};
    const int layoutNumber = layout.empty() ? batch.selectedLayout + 1 : layout.front().layout;
    const std::string verdict = m_session.check ? CheckVerdict(*m_session.check, false) : std::string();
    const std::string status =
        staged.setting == 0
            ? BatchRunStatus(staged.program, layoutNumber, staged.stringers, staged.boards, verdict)
            : CFormat("Wrote %s \u2014 layout %d, setting %d of 2, %d %s%s%s", staged.program.filename().c_str(),
                      layoutNumber, staged.setting, staged.boards, staged.boards == 1 ? "board" : "boards",
                      verdict.empty() ? "" : ", check ", verdict.c_str());
    m_runStatus = WithControllerNote(WithWarningsNamed(status, m_session.check ? &*m_session.check : nullptr), m_session);
    if (staged.labelCopies > 0)
        PrintLabelFile(m_session, m_window, m_operator, staged.labelCopies);
    // The layout drawn again keeps the check of the program just written.
    const std::optional<CheckResult> check = m_session.check;
    std::optional<SimulationResult> simulation = std::move(m_session.simulation);
    selectLine(batch.selectedLine);
    updateCounters();
    m_session.check = check;
    m_session.simulation = std::move(simulation);
    // The line under the preview is the setting's check, not the one-setting program's,
    // which is never cut.
    if (staged.setting != 0)
        ShowChecked(m_session);
    // Between the two settings the window stays (minimised when a Run minimises it):
    // closing it would lose the setting 2 that the board on the table waits for.
    if (m_session.setup.runAction == 0)
        m_operator.minimiseWindow();
    else if (staged.setting != 1)
        m_operator.closeApplication();
    return true;
}

bool BatchPageController::jobFileChanged()
{
    BatchSession& batch = m_batch;
    const fs::path path = batch.store.path;
    const int layoutIndex = batch.selectedLayout;
    m_operator.message(CFormat(kJobFileChangedMessage, path.string().c_str()));
    // The file as it is now takes the old one's place in the list; the operator says
    // whether to run the layout from it.
    if (openJobFile(path) != 1)
        return false;
    for (size_t line = 0; line < m_lines.size(); ++line)
        if (m_lines[line].layoutIndex == layoutIndex) {
            selectLine(static_cast<int>(line));
            if (m_operator.askYesNo(CFormat("The job file has been read again.\nRun layout %d of it now?", layoutIndex + 1)))
                return run();
            return false;
        }
    return false;
}

void BatchPageController::printLabels() { ReprintLabels(m_session, m_window, m_operator); }

std::optional<fs::path> BatchPageController::saveLabelsAsPdf() { return SaveLabelsAsPdf(m_session, m_window, m_operator); }

bool BatchPageController::setup()
{
    if (!RunSetupBehindPassword(m_session, m_operator))
        return false;
    if (fixture() >= static_cast<int>(m_session.stringer.fixtures.size()))
        m_session.pages.box.fixture = m_session.pages.miterRise.fixture = 0;
    return true;
}

} // namespace torvelix

