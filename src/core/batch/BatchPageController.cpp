/*
 * Drives the batch page from the records held in the session's batch store. Browsing fills the
 * store, buildList turns it into list lines, and each line finds its record again through its
 * layout and record indexes. Selecting a line selects its whole layout, which is then previewed
 * and is what run() cuts. A record can be sent to its stair page by edit() and comes back through
 * ReturnStringerToBatch, whose mark activate() reads to select the line again. Selection and
 * fixture live in the session, not in the controller, so the pages share them.
 */
#include "batch/BatchPageController.h"

#include "Session.h"
#include "batch/BatchGenerate.h"
#include "pages/JobList.h"
#include "pages/StairPageController.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

#include <algorithm>

namespace torvelix {

namespace fs = std::filesystem;

// Names are cut to their column widths because a %12s style width only pads and would let a long
// name push the later columns aside. Layout 7 with 3 steps and a rise of 7.5 gives "007", "03" and
// "7.50".
std::string FormatListLine(const BatchRecord& r)
{
    const std::string layout = cformat("%03d", r.layout);
    const std::string board = cformat("%2.2f", static_cast<double>(r.boardLength));
    const std::string steps = cformat("%02d", r.steps);
    const std::string rise = cformat("%2.2f", static_cast<double>(r.rise));
    const std::string run = cformat("%2.2f", static_cast<double>(r.run));
    return cformat("%3s %-12s %5s %4s %2s %5s %5s %6s %13s", layout.c_str(), r.job.substr(0, 12).c_str(),
                   board.c_str(), StringerTypeName(r.stringerType).substr(0, 5).c_str(), steps.c_str(),
                   rise.c_str(), run.c_str(), r.topCutName.substr(0, 6).c_str(),
                   r.bottomCutName.substr(0, 13).c_str());
}

std::vector<std::string> StringerInformation(const BatchRecord& r)
{
    auto real = [](const char* label, float value) { return cformat("%s: %.3f", label, static_cast<double>(value)); };
    // A flag that is neither Skip nor Run reads as Finished, the same rule updateChecks() uses for
    // the colour.
    const char* flag = r.runFlag == kRunFlagSkip ? "Skip" : r.runFlag == kRunFlagRun ? "Run" : "Finished";
    return {
        cformat("Layout: %d", r.layout),
        "Job: " + r.job,
        "Route: " + r.route,
        r.cutType == kBatchBox ? "Cut Type: Box" : r.cutType == kBatchMiterRise ? "Cut Type: Miter Rise" : "Cut Type: ",
        real("Board Length", r.boardLength),
        "Stringer Type: " + StringerTypeName(r.stringerType),
        real("Rise", r.rise),
        real("Run", r.run),
        cformat("Steps: %d", r.steps),
        "Top Cut: " + TopCutName(r.cutType, r.topCut),
        "Bottom Cut: " + BottomCutName(r.cutType, r.bottomCut),
        real("Top Cut Length", r.topCutLength),
        real("Bottom Cut Length", r.bottomCutLength),
        real("Stringer Length", r.stringerLength),
        real("Top Allowance", r.topAllowance),
        real("Bottom Allowance", r.bottomAllowance),
        std::string("Run Flag: ") + flag,
        "Customer: " + r.customer,
        "Lot: " + r.lot,
        "SubDiv: " + r.subDiv,
        "Location: " + r.location,
        real("Additional Space", r.additionalSpace),
        "Notes 1: " + r.notes1,
        "Notes 2: " + r.notes2,
    };
}

// Returns false only for the refused top cut, before anything is changed, so the operator can
// correct the page and try again. When the record is gone the edit is still closed and the result
// is true, though nothing is stored.
bool ReturnStringerToBatch(Session& session, Operator& op, StairJob& job, float stringerLength)
{
    // The page is told by address: job must be the session's own object, as a copy of the Box job
    // would be taken for a miter rise one.
    const bool box = &job == &session.pages.box;
    if (box && job.topCut == kBoxTopNone) {
        // A box record's top cuts are POINTS, WINDER, FLUSH and NONE (the page's REG ...
        // NO NOSE): the page's own NONE has no code to be kept under.
        op.message("The top cut NONE cannot be kept in a batch record. Choose another top cut.");
        return false;
    }
    std::vector<BatchRecord>& layout = session.batch.store.layout(job.batchLayout);
    // The indexes were stored by edit() and may no longer fit the store, so both ends are checked
    // before the record is touched.
    if (job.batchRecord < 0 || static_cast<size_t>(job.batchRecord) >= layout.size()) {
        // Another job file was opened since the Edit: the record is not there to take
        // the job back.
        op.message("The batch record this stringer came from is no longer in the list.");
    } else {
        BatchRecord& r = layout[static_cast<size_t>(job.batchRecord)];
        r.stringerType = job.stringerType;
        r.rise = job.riseHeight;
        r.run = job.run;
        r.steps = job.rises;
        r.topCut = job.topCut;
        r.additionalSpace = job.additionalSpace;
        r.topAllowance = job.topAllowance;
        r.bottomAllowance = job.bottomAllowance;
        r.stringerLength = stringerLength;
        if (box) {
            // A box record keeps its two-part bottom code, such as 213, which boxSteps() later
            // splits into its parts. Its top cut length is left alone.
            r.bottomCut = job.bottomCode; // the code as loaded
            r.bottomCutLength = job.offsetAmount;
        } else {
            r.bottomCut = job.bottomCut;
            // The length was computed with the page's Fixed Top Width: the record keeps
            // the width it was cut with.
            r.topCutLength = session.stringer.topCutWidth;
        }
        // The list prints the stored cut names, so they must follow the cut codes just changed.
        RefreshCutNames(r);
    }
    // The job is released and marked Returned before the page is switched, because activate()
    // decides by that mark whether to select the line again.
    job.fromBatch = false;
    (box ? session.batch.boxReturn : session.batch.miterReturn) = BatchReturn::Returned;
    if (session.switchPage)
        session.switchPage(kBatchPage);
    return true;
}

// The store and the selection belong to the session and could outlive a controller, so they are
// emptied here. The folder last browsed is kept.
BatchPageController::BatchPageController(Session& session, Operator& op)
    : m_session(session)
    , m_operator(op)
{
    m_session.batch.store.clear();
    m_session.batch.store.path.clear();
    m_session.batch.selectedLine = -1;
    m_session.batch.selectedLayout = -1;
}

int BatchPageController::selectedLine() const { return m_session.batch.selectedLine; }

// The Box page's job holds the fixture for the batch page too; fixtureChanged() and leave() copy
// it to the Miter Rise page.
int BatchPageController::fixture() const { return m_session.pages.box.fixture; }

// The names keep the order of the settings, so a position in this list is the fixture number
// fixtureChanged() expects.
std::vector<std::string> BatchPageController::fixtureNames() const
{
    std::vector<std::string> names;
    for (const Fixture& fixture : m_session.stringer.fixtures)
        names.push_back(fixture.name);
    return names;
}

// Gives null for a line outside the list or a record no longer in its layout. The pointer leads
// into the store's vector and must not be kept once records are added or cleared.
BatchRecord* BatchPageController::recordOf(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return nullptr;
    const BatchListLine& l = m_lines[static_cast<size_t>(line)];
    std::vector<BatchRecord>& layout = m_session.batch.store.layout(l.layoutIndex);
    return static_cast<size_t>(l.recordIndex) < layout.size() ? &layout[static_cast<size_t>(l.recordIndex)]
                                                              : nullptr;
}

const BatchRecord* BatchPageController::recordOf(int line) const
{
    // The lookup is written once; the const here is put back on the result.
    return const_cast<BatchPageController*>(this)->recordOf(line);
}

void BatchPageController::buildList()
{
    m_lines.clear();
    // Every layout that holds records, in layout order: a file whose layout numbers have
    // gaps is listed whole.
    BatchStore& store = m_session.batch.store;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        std::vector<BatchRecord>& records = store.layout(layout);
        for (size_t index = 0; index < records.size(); ++index) {
            // The names must be fresh before FormatListLine reads them.
            RefreshCutNames(records[index]);
            // Colour and check are placeholders until updateChecks() runs below.
            m_lines.push_back({FormatListLine(records[index]), LineColour::Skip, LineCheck::Unchecked, layout,
                               static_cast<int>(index)});
        }
    }
    // A selection past the end of a shorter list is dropped, so later lookups do not start from a
    // line that is not there.
    if (m_session.batch.selectedLine >= static_cast<int>(m_lines.size()))
        m_session.batch.selectedLine = -1;
    updateChecks();
    updateCounters();
}

// Colour shows the flag on all lines, but check marks appear only in the selected layout. With
// layout 2 selected, a record to run in layout 3 is coloured Run and stays unchecked.
void BatchPageController::updateChecks()
{
    for (size_t line = 0; line < m_lines.size(); ++line) {
        BatchListLine& l = m_lines[line];
        const BatchRecord* record = recordOf(static_cast<int>(line));
        const int flag = record ? record->runFlag : kRunFlagSkip;
        l.colour = flag == kRunFlagSkip ? LineColour::Skip : flag == kRunFlagRun ? LineColour::Run : LineColour::Finished;
        if (l.layoutIndex != m_session.batch.selectedLayout)
            l.check = LineCheck::Unchecked;
        else
            l.check = flag == kRunFlagSkip ? LineCheck::Unchecked
                      : flag == kRunFlagRun ? LineCheck::Checked
                                            : LineCheck::Indeterminate;
    }
}

// A layout counts as remaining while at least one of its records is flagged Run, so one with only
// skipped and finished records does not.
void BatchPageController::updateCounters()
{
    const BatchStore& store = m_session.batch.store;
    m_layoutsInList = cformat("%d", store.layoutsInList());
    int remaining = 0;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        const auto& records = store.layout(layout);
        if (std::any_of(records.begin(), records.end(), [](const BatchRecord& r) { return r.runFlag == kRunFlagRun; }))
            ++remaining;
    }
    m_layoutsRemaining = cformat("%d", remaining);
}

// Without a selected layout the preview just begun is shown with nothing added, which clears the
// former drawing.
void BatchPageController::previewSelectedLayout()
{
    BeginPreview(m_session);
    const int layout = m_session.batch.selectedLayout;
    if (layout < 0) {
        ShowPreview(m_session);
        return;
    }
    PreviewLayout(m_session, m_session.batch.store.layout(layout), fixture());
}

// The selection is put aside while the list is rebuilt, then restored if a stringer has just come
// back or a job file is open. One Returned mark is used up per call. A mark still at Editing does
// not count as a return, so the store's path decides.
void BatchPageController::activate()
{
    BatchSession& batch = m_session.batch;
    const int remembered = batch.selectedLine;
    batch.selectedLine = -1;
    m_session.writer.maxY = 0.0f;
    BeginPreview(m_session);
    ShowPreview(m_session);
    buildList();
    // The list may be shorter than when the line was remembered.
    if (remembered >= 0 && static_cast<size_t>(remembered) < m_lines.size()) {
        bool reselect = true;
        if (batch.boxReturn == BatchReturn::Returned)
            batch.boxReturn = BatchReturn::Idle;
        else if (batch.miterReturn == BatchReturn::Returned)
            batch.miterReturn = BatchReturn::Idle;
        else
            reselect = !batch.store.path.empty();
        if (reselect)
            selectLine(remembered);
    }
    m_session.setup.lastPage = kBatchPage;
}

void BatchPageController::leave()
{
    // The Box and Miter Rise pages keep the fixture chosen here.
    m_session.pages.miterRise.fixture = m_session.pages.box.fixture;
}

// Cancelling the dialog changes nothing. Once a file is chosen the old list is gone, even if the
// new one cannot be read. The read result leads three ways: 1 lists the file, 0 reports why it was
// not read, and anything else offers to calculate the missing lengths.
void BatchPageController::browse()
{
    BatchSession& batch = m_session.batch;
    FileDialog dialog;
    dialog.folder = batch.lastJobFolder.empty() ? m_session.startDirectory : batch.lastJobFolder;
    dialog.filters = {{"CSV files (*.csv)", "*.csv"}, {"All files (*.*)", "*.*"}};
    dialog.askBeforeReplacing = false;
    const std::optional<fs::path> chosen = m_operator.chooseOpenFile(dialog);
    if (!chosen)
        return;
    batch.store.clear();
    batch.selectedLine = -1;
    batch.selectedLayout = -1;
    m_lines.clear();
    // A stringer still out for editing belongs to the old file: it cannot go back into
    // a record of the new one.
    m_session.pages.box.fromBatch = false;
    m_session.pages.miterRise.fromBatch = false;
    batch.boxReturn = batch.miterReturn = BatchReturn::Idle;
    BeginPreview(m_session);
    ShowPreview(m_session);
    // Folder and path are stored before the read, so they name the chosen file even when it fails.
    batch.lastJobFolder = chosen->parent_path();
    m_pathText = chosen->string();
    const JobFileResult read = ReadJobFile(*chosen, batch.store);
    // Puts the refused records into one message, a line each, and shows none when nothing was
    // refused.
    auto reportRefused = [this](const std::vector<std::string>& refused) {
        std::string text;
        for (const std::string& line : refused)
            text += (text.empty() ? "" : "\n") + line;
        if (!text.empty())
            m_operator.message(text, Icon::Warning);
    };
    reportRefused(read.refused);
    if (read.result == 1) {
        buildList();
        return;
    }
    // A file only partly read, or without lengths, is not listed: its stringers could
    // not be placed along the table.
    batch.store.clear();
    // The store has just been emptied, so the counters must be made again; m_lines was already
    // cleared above.
    updateCounters();
    if (read.result == 0) {
        if (!read.message.empty())
            m_operator.message(read.message + "\n" + read.detail);
        return;
    }
    if (!m_operator.askYesNo("This file does not contain stringer lengths.\nWould you like to calculate lengths now?"))
        return;
    // The list is not rebuilt after this, so the page stays empty until a file is browsed again.
    const LengthsFileResult lengths = WriteLengthsFile(m_session, *chosen, progress);
    if (!lengths.formatError.empty())
        m_operator.message(lengths.formatError);
    reportRefused(lengths.refused);
    m_operator.message(lengths.message);
}

// A line outside the list leaves the selection as it is. Selecting the current line again is
// useful: run() and checkChanged() do it to redraw checks and preview after changing flags.
void BatchPageController::selectLine(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= m_lines.size())
        return;
    m_session.batch.selectedLine = line;
    // The layout must be set before updateChecks(), which compares each line with it.
    m_session.batch.selectedLayout = m_lines[static_cast<size_t>(line)].layoutIndex;
    updateChecks();
    previewSelectedLayout();
}

// A finished record clicked to checked or unchecked goes back to Run, not to Skip, after a yes. A
// Run record goes to Skip after a yes, and a skipped one becomes Run without a question. On a no,
// updateChecks() puts the box back to what the record's flag says.
void BatchPageController::checkChanged(int line, LineCheck state)
{
    BatchRecord* record = recordOf(line);
    if (!record)
        return;
    const char* question = "Do you want to clear this run flag?";
    // This is the plain meaning of the click; the branches below replace it for finished records
    // and for the third state.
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
    // Clicking a box also selects that line and its layout, so the change shows in the preview.
    selectLine(line);
    updateCounters();
}

// Only box and miter rise records have a page to go to; other cut types are ignored.
void BatchPageController::edit()
{
    BatchRecord* record = recordOf(m_session.batch.selectedLine);
    if (!record || (record->cutType != kBatchBox && record->cutType != kBatchMiterRise))
        return;
    const BatchListLine& line = m_lines[static_cast<size_t>(m_session.batch.selectedLine)];
    const bool box = record->cutType == kBatchBox;
    // The record is loaded before the batch marks are set, so nothing the load puts into the job
    // can replace them.
    LoadRecordIntoPage(m_session, *record);
    StairJob& job = box ? m_session.pages.box : m_session.pages.miterRise;
    job.fromBatch = true;
    // These two indexes are the way back: ReturnStringerToBatch finds the record by them.
    job.batchLayout = line.layoutIndex;
    job.batchRecord = line.recordIndex;
    (box ? m_session.batch.boxReturn : m_session.batch.miterReturn) = BatchReturn::Editing;
    // The stringer is edited where a cleared page starts it: on the fixture's own Y.
    const int fixture = job.fixture;
    // A fixture number outside the settings leaves the page's Y as it is.
    if (fixture >= 0 && static_cast<size_t>(fixture) < m_session.stringer.fixtures.size())
        FixtureYPosition(box ? m_session.pages.boxFixtureY : m_session.pages.miterFixtureY, m_session.stringer,
                         fixture) = m_session.stringer.fixtures[static_cast<size_t>(fixture)].y;
    if (m_session.switchPage)
        m_session.switchPage(box ? kBoxPage : kMiterRisePage);
}

std::vector<std::string> BatchPageController::information() const
{
    const BatchRecord* record = recordOf(m_session.batch.selectedLine);
    return record ? StringerInformation(*record) : std::vector<std::string>{};
}

// The chosen fixture keeps its Y on both pages while the others go back to their settings.
// Choosing 1 resets 0 and 2; choosing 4 resets all of the first three. With fewer than three
// fixtures the loop stops at the end of the list.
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

// Needs a selected line and layout, and gives false when no program came out. After that point a
// job list or job file that cannot be written is reported by message and the remaining steps still
// run.
bool BatchPageController::run()
{
    BatchSession& batch = m_session.batch;
    if (batch.selectedLine < 0 || batch.selectedLayout < 0)
        return false;
    std::vector<BatchRecord>& layout = batch.store.layout(batch.selectedLayout);
    const LayoutRunResult result = RunLayoutProgram(m_session, m_operator, layout, fixture());
    // A run that wrote no program marks nothing Finished and saves nothing: the layout
    // can be run again as it is.
    if (!result.produced)
        return false;
    // The job list names the controller's program; a program chosen in the save dialog
    // is not the controller's. C counts the boards the one program cuts.
    if (!m_session.setup.autorunPath.empty() && !WriteJobList(m_session, result.boards))
        m_operator.message(kJobListFailedMessage);
    // The whole layout is marked, whatever each record's flag was, so it no longer counts as
    // remaining.
    for (BatchRecord& record : layout)
        record.runFlag = kRunFlagFinished;
    // Saved before the layout is drawn again: the save computes every length and
    // leaves an empty preview.
    if (!batch.store.path.empty() && !SaveJobFile(m_session, batch.store))
        m_operator.message(CannotWriteMessage(batch.store.path));
    // Selecting the same line again recolours the list and draws the preview the save has emptied.
    selectLine(batch.selectedLine);
    updateCounters();
    // This comes last because closing the application must not overtake the saving above.
    if (m_session.setup.runAction == 0)
        m_operator.minimiseWindow();
    else
        m_operator.closeApplication();
    return true;
}

void BatchPageController::printLabels() { ReprintLabels(m_session); }

// The dialog may have shortened the fixture list. With two fixtures left, a chosen number 2 no
// longer exists and both pages fall back to 0.
bool BatchPageController::setup()
{
    if (!RunSetupBehindPassword(m_session, m_operator))
        return false;
    if (fixture() >= static_cast<int>(m_session.stringer.fixtures.size()))
        m_session.pages.box.fixture = m_session.pages.miterRise.fixture = 0;
    return true;
}

} // namespace torvelix
