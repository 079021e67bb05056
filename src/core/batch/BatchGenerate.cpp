/*
 * Generates the program files, the preview and the labels of a batch layout, its stringers placed
 * one after another along the table. A FilePlan is worked out first, because a file's tool change
 * and end block depend on the order in which the files are joined. LayoutGenerator then walks the
 * records, loads each into its page job and generates every piece for the preview and, when there
 * is a folder, a second time into a file. GenerateLayout sets up the shared writer around that
 * walk, and PreviewLayout runs it without a folder. The record's index in the layout ties plan,
 * file names and preview ranges together.
 */
#include "batch/BatchGenerate.h"

#include "shared/PageSession.h"
#include "batch/BatchPlan.h"
#include "gcode/ProgramFraming.h"
#include "shared/PageCheck.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "util/CText.h"

#include <algorithm>
#include <ctime>

namespace torvelix {

namespace fs = std::filesystem;

// kind indexes the patterns, so their order must follow the BatchFile values; the first pattern
// with record 3 gives str3.tap. A new pattern also needs its prefix in IsBatchFileName.
std::string BatchFileName(BatchFile kind, int recordIndex)
{
    static constexpr const char* kPatterns[kBatchFileKinds] = {"str%d.tap",  "bcut%d.tap", "bcutb%d.tap",
                                                               "tcut%d.tap", "acut%d.tap", "mcut%d.tap"};
    return CFormat(kPatterns[kind], recordIndex);
}


using namespace batchplan;

namespace {

// The generator flags of one program file of a batch. The first stringer's files carry
// the tool change; after them a file changes the tool where its spindles do not hold
// its tool running (a stringer on the other head, a miter cut or routing after
// cut-offs, a spindle stopped by the file before). The end block goes into the file
// joined last.
class FilePlan {
public:
    // Puts the planned files in join order and then plays them through, keeping for each of the
    // two heads the tool it holds and whether it turns. What a file finds there decides whether it
    // needs a tool change.
    FilePlan(const PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
    {
        std::vector<std::vector<PlannedFile>> filesOf;
        int first = -1;
        for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
            const BatchRecord& record = layout[static_cast<size_t>(index)];
            // A skipped record still gets an empty list, so that a place in filesOf stays the
            // record's index.
            filesOf.push_back(record.runFlag == kRunFlagRun ? plannedFiles(session, record, index, fixture)
                                                            : std::vector<PlannedFile>{});
            // The first record that plans a file, which need not be the first one marked to run.
            // All of its files carry the tool change.
            if (first < 0 && !filesOf.back().empty())
                first = index;
        }
        m_order = joinOrder(filesOf);
        Tool loaded[2] = {Tool::None, Tool::None};
        bool running[2] = {false, false};
        for (const PlannedFile& file : m_order) {
            bool change = file.record == first;
            // heads is a bit mask: 1 is head 0, 2 is head 1 and 3 is both. If head 0 runs a tool
            // and the next file has heads 2, loaded[1] is still None, so that file changes tools.
            for (int head = 0; head < 2; ++head)
                if (file.heads & (1 << head))
                    change = change || loaded[head] != file.tool || (!running[head] && !file.startsItsSpindle);
            m_toolChange.push_back(change);
            // The state the next file will find. Both heads are updated, also one this file does
            // not drive, since a change or a drilling stops that one too.
            for (int head = 0; head < 2; ++head) {
                const bool drives = file.heads & (1 << head);
                if (change) {
                    // The tool change stops every spindle; the file starts its own (unless
                    // it cuts nothing).
                    running[head] = drives && !file.cutsNothing;
                    // A head the file does not drive keeps its loaded tool; it is merely stopped.
                    if (drives)
                        loaded[head] = file.tool;
                } else if (file.startsItsSpindle && drives) {
                    running[head] = true;
                } else if (file.startsItsSpindle) {
                    running[head] = false; // its own stop (a drilling) stopped the others too
                }
                // Comes last, so it overrides a start noted above: the next file finds both heads
                // at rest.
                if (file.stopsSpindles)
                    running[head] = false;
            }
        }
    }

    // A file that is not in the plan gets no tool change.
    bool toolChange(int record, BatchFile kind) const
    {
        const auto at = find(record, kind);
        return at != m_order.end() && m_toolChange[static_cast<size_t>(at - m_order.begin())];
    }
    // True for the one file joined last. The join order decides this, so it need not belong to the
    // layout's last record.
    bool finish(int record, BatchFile kind) const
    {
        return !m_order.empty() && m_order.back().record == record && m_order.back().kind == kind;
    }

private:
    std::vector<PlannedFile>::const_iterator find(int record, BatchFile kind) const
    {
        return std::find_if(m_order.begin(), m_order.end(),
                            [&](const PlannedFile& f) { return f.record == record && f.kind == kind; });
    }

    std::vector<PlannedFile> m_order;
    // Runs parallel to m_order: entry k belongs to file k.
    std::vector<bool> m_toolChange;
};

// A stringer's flags by its place in the layout: toolChange until one has been generated, finish
// on the last one to run. Files written to the folder take their tool changes from the plan
// instead.
struct StringerFlags {
    bool toolChange = false;
    bool finish = false;
};

// Serves one run, since run() moves the collected files out. It refers to the caller's layout,
// which must outlive it, and makes its plan before any record is loaded into a page.
class LayoutGenerator {
public:
    LayoutGenerator(PageSession& session, const std::vector<BatchRecord>& layout, int fixture,
                    const std::optional<fs::path>& folder, std::string* labels)
        : m_session(session)
        , m_layout(layout)
        , m_folder(folder)
        , m_labels(labels)
        , m_plan(session, layout, fixture)
    {
        // One slot for each record, skipped ones included, so both lists can be indexed like the
        // layout.
        m_files.names.resize(layout.size());
        m_files.preview.resize(layout.size());
    }

    LayoutFiles run(int fixture)
    {
        PageSession& s = m_session;
        PageJobs& pages = s.pages;
        pages.box.fixture = fixture;
        pages.miterRise.fixture = fixture;
        // A layout starts at the fixture's own Y, where a cleared page starts: a
        // program placed at Y 0 would start off the fixture.
        const float start = s.stringer.fixtures.at(static_cast<size_t>(fixture)).y;
        // These are references into the pages' own positions: moving them is what moves the Y that
        // PageFixtureY gives the next stringer. The vectors must not be resized while the loop
        // runs.
        float& boxY = FixtureYPosition(pages.boxFixtureY, s.stringer, fixture);
        float& miterY = FixtureYPosition(pages.miterFixtureY, s.stringer, fixture);
        boxY = start;
        miterY = start;
        // No run is a page's run: the joined program switches the vacuum, not each file.

        int left = static_cast<int>(std::count_if(m_layout.begin(), m_layout.end(), [](const BatchRecord& r) {
            return r.runFlag == kRunFlagRun;
        }));
        bool noProgramYet = true;
        const int last = static_cast<int>(m_layout.size()) - 1;
        BeginPreview(s);
        for (int index = 0; index <= last; ++index) {
            const BatchRecord& record = m_layout[static_cast<size_t>(index)];
            if (record.runFlag != kRunFlagRun)
                continue;
            // Both pages go on from the farther position, so a box stringer after a miter rise one
            // starts beyond it and not at its own page's old place.
            boxY = miterY = std::max(boxY, miterY);
            // left finds the last stringer even when skipped records follow. With run, run, skip
            // it starts at 2, drops to 1 after the first, and the second gets finish although it
            // is not at the last index.
            StringerFlags flags{noProgramYet, index == last || left == 1};
            if (!flags.finish)
                --left;
            bool generated = false;
            const size_t firstRecord = s.recorder.count();
            if (record.cutType == kBatchBox)
                generated = box(index, record, flags);
            else if (record.cutType == kBatchMiterRise)
                generated = miterRise(index, record, flags);
            m_files.preview[static_cast<size_t>(index)] = {firstRecord, s.recorder.count()};
            if (generated) {
                // A record that generated nothing leaves this set, so the next one still opens the
                // program with a tool change.
                noProgramYet = false;
                ++m_files.stringers;
                m_files.boards += record.stringerType == kBoth ? 2 : 1;
                // Labels go with written files; a preview adds none.
                if (m_folder && m_labels)
                    *m_labels += label(record);
            }
            float& y = record.cutType == kBatchMiterRise ? miterY : boxY;
            // Summed in double and rounded once: from 2, with a space of 3 and a length of 120,
            // the next stringer starts at 125. A box record without steps still takes up its
            // length; a record of another cut type takes none.
            if (record.cutType == kBatchBox || record.cutType == kBatchMiterRise)
                y = static_cast<float>(static_cast<double>(y) + record.additionalSpace + record.stringerLength);
        }
        return std::move(m_files);
    }

private:
    std::optional<fs::path> fileFor(int index, BatchFile kind)
    {
        // An empty result means preview only, and the callers then skip their second, written
        // pass.
        if (!m_folder)
            return std::nullopt;
        fs::path path = *m_folder / BatchFileName(kind, index);
        m_files.names[static_cast<size_t>(index)][kind] = path;
        return path;
    }

    bool box(int index, const BatchRecord& record, StringerFlags flags)
    {
        const std::vector<BoxStep> steps = boxSteps(record.bottomCut);
        // Left before the record is loaded, so the box page keeps its job.
        if (steps.empty())
            return false;
        PageSession& s = m_session;
        StairJob& job = s.pages.box;
        LoadRecordIntoPage(s, record);
        BoxCutPoints cut; // the last outline's, which its cut-offs cut
        for (const BoxStep& step : steps) {
            // A negative entry means the step has no choice of its own, and the job keeps the
            // value it has at that point.
            if (step.stringerType >= 0)
                job.stringerType = step.stringerType;
            if (step.bottomEntry >= 0)
                job.bottomCut = step.bottomEntry;
            const GeneratorRun preview{.toolChange = flags.toolChange,
                                       .finish = flags.finish,
                                       .batch = true,
                                       .secondPart = step.secondPart,
                                       .cutoffs = static_cast<WhichCutoffs>(step.whichCutoffs),
                                       .fixtureY = PageFixtureY(s.pages.boxFixtureY, s.stringer, job.fixture)};
            GeneratorRun written = preview;
            // The preview flags are the same for all steps of a stringer, but in the joined
            // program a single file may end it, so these two are decided file by file.
            written.finish = m_plan.finish(index, step.file);
            written.toolChange = m_plan.toolChange(index, step.file);
            if (step.outline) {
                cut = GenerateBoxOutline(s, job, preview).cut;
                if (auto file = fileFor(index, step.file)) {
                    written.file = file;
                    cut = GenerateBoxOutline(s, job, written).cut;
                    checkWritten(*file);
                }
            } else {
                // Needs the cut points of an outline step, so that step must come earlier in the
                // list.
                GenerateBoxCutoffs(s, job, cut, preview);
                if (auto file = fileFor(index, step.file)) {
                    written.file = file;
                    GenerateBoxCutoffs(s, job, cut, written);
                    checkWritten(*file);
                }
            }
        }
        // The steps may have set the type of a single board; the job gets back the record's own
        // type, and a pair counts as two stringers again.
        job.stringerType = record.stringerType;
        job.stringersPerProgram = record.stringerType == kBoth ? 2 : 1;
        return true;
    }

    bool miterRise(int index, const BatchRecord& record, StringerFlags flags)
    {
        PageSession& s = m_session;
        StairJob& job = s.pages.miterRise;
        LoadRecordIntoPage(s, record);
        // The miter line of stringer.ini carries the miter rise miter bit from here on.
        s.stringer.bits.miterRadius = s.stringer.miterRisePage.routerRadius;
        const std::optional<float> fixtureY = PageFixtureY(s.pages.miterFixtureY, s.stringer, job.fixture);
        // No end block here, as the miter cut of the same stringer still follows.
        GenerateMiterRiseStringer(s, job, {.toolChange = flags.toolChange, .finish = false, .batch = true,
                                           .fixtureY = fixtureY});
        if (auto file = fileFor(index, kStrFile)) {
            GenerateMiterRiseStringer(s, job, {.file = file, .toolChange = m_plan.toolChange(index, kStrFile),
                                               .finish = m_plan.finish(index, kStrFile), .batch = true,
                                               .fixtureY = fixtureY});
            checkWritten(*file);
        }
        // The preview is shown once, after the last stringer's files.
        const bool previewFinish = flags.finish && !(flags.toolChange == false && m_folder);
        GenerateMiterCut(s, job, {.toolChange = false, .finish = previewFinish, .batch = true, .fixtureY = fixtureY});
        if (auto file = fileFor(index, kMcutFile)) {
            GenerateMiterCut(s, job, {.file = file, .toolChange = m_plan.toolChange(index, kMcutFile),
                                      .finish = flags.finish, .batch = true, .fixtureY = fixtureY});
            checkWritten(*file);
        }
        return true;
    }

    // Each stringer file is closed by its generator: one that could not be written whole
    // keeps the layout from being joined.
    void checkWritten(const fs::path& file)
    {
        // Asked right after each written file, because the writer answers for its latest run
        // alone. The first failure is kept with its refusal; the remaining files are still
        // generated.
        if (!m_session.writer.lastFileRunOk() && m_files.unwritten.empty()) {
            m_files.unwritten = file;
            m_files.unwrittenRefusal = m_session.writer.refusal();
        }
    }

    std::string label(const BatchRecord& record) const { return FormatLabelToday(record); }

    PageSession& m_session;
    const std::vector<BatchRecord>& m_layout;
    std::optional<fs::path> m_folder;
    std::string* m_labels;
    FilePlan m_plan;
    LayoutFiles m_files;
};


} // namespace

// Accepts the names BatchFileName makes: a known prefix, at least one digit and .tap, in lower
// case. str12.tap passes; str.tap and str1a.tap do not.
bool IsBatchFileName(std::string_view name)
{
    if (name.size() < 5 || name.substr(name.size() - 4) != ".tap")
        return false;
    name.remove_suffix(4);
    // bcutb has to stand before bcut. The first prefix that fits decides, and bcutb3 tried as bcut
    // would leave "b3", which is no number.
    for (std::string_view prefix : {"bcutb", "bcut", "str", "tcut", "acut", "mcut"}) {
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view number = name.substr(prefix.size());
        return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

LayoutFiles GenerateLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture,
                           const std::optional<fs::path>& folder, std::string* labels, FileCommit* aside)
{
    // Returns before the session is touched; run() relies on this range when it looks up the
    // fixture.
    if (fixture < 0 || static_cast<size_t>(fixture) >= session.stringer.fixtures.size())
        return {};
    // The program files are kept in memory as they are written, for the join.
    CapturedFiles captured;
    if (folder)
        session.writer.captureFiles(&captured);
    // With aside the written files are gathered as a group, and their ownership passes to aside
    // below instead of staying with the writer.
    if (folder && aside)
        session.writer.beginFileGroup();
    LayoutFiles files = LayoutGenerator(session, layout, fixture, folder, labels).run(fixture);
    // The output is closed before the group is handed over, so that no file in it is still being
    // written.
    session.writer.closeOutput();
    if (folder && aside)
        for (std::unique_ptr<AtomicFile>& file : session.writer.takeFileGroup())
            aside->adopt(std::move(file));
    // captured is local to this call, so the writer must let go of it before the function returns.
    session.writer.captureFiles(nullptr);
    files.texts = std::move(captured.texts);
    return files;
}

void PreviewLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
{
    // A page's check is not this layout's: the layout is checked when it is run.
    session.check.reset();
    session.simulation.reset();
    const PageJobsKept kept(session);
    GenerateLayout(session, layout, fixture, std::nullopt, nullptr);
    // Ends the preview that run() began. GenerateLayout does not show it, so a caller that writes
    // files has to do this itself.
    ShowPreview(session);
}

std::string FormatLabelToday(const BatchRecord& record)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts months from 0 and years from 1900, while FormatLabel takes both as
    // printed.
    return FormatLabel(record, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::string WithSettingRow(const std::string& label, int setting, double slide)
{
    // The row goes before the "$" that ends the label, after the rows it has.
    const std::string row = CFormat("300,10,SETTING: %d OF 2\n3180,10,SLIDE: %.3f IN\n#\n", setting, slide);
    // Searched from the end, because a text row may itself end in "$": with the note "5$" the
    // first match would lie inside the label.
    const size_t end = label.rfind("$\n");
    // A label without its end mark gets the row at the very end, so the setting is not lost.
    if (end == std::string::npos)
        return label + row;
    return label.substr(0, end) + row + label.substr(end);
}

// Builds the text from the record and the given date alone, so equal input gives an equal label.
// Texts go in as they are, and an empty one leaves its heading standing.
std::string FormatLabel(const BatchRecord& r, int day, int month, int year)
{
    const std::string rule = "300,10," + std::string(80, '-') + "\n";
    std::string label;
    label += "300,10,Job#:\n";
    label += CFormat("800,20,%s\n", r.job.c_str());
    // Printed month first, although the parameters come day first: day 4 of month 7 reads 07/04.
    label += CFormat("3180,10,MFG. DATE: %02d/%02d/%04d\n", month, day, year);
    label += "#\n";
    label += rule;
    label += "#\n";
    label += CFormat("300,10,# RISES: %d\n", r.steps);
    label += "#\n#\n";
    // Measures are rounded to three decimals for the label: a rise of 7.59375 prints as 7.594.
    label += CFormat("300,10,RISE: %.3f\n", static_cast<double>(r.rise));
    label += CFormat("3180,10,RUN: %.3f\n", static_cast<double>(r.run));
    label += "#\n";
    label += "300,10,LOT: " + r.lot + "\n";
    label += "#\n";
    label += CFormat("300,10,CUST: %s\n", r.customer.c_str());
    label += "#\n";
    label += CFormat("300,10,TC: %s\n", r.topCutName.c_str());
    label += CFormat("3180,10,BC: %s\n", r.bottomCutName.c_str());
    label += "#\n";
    label += CFormat("300,10,TFA: %.3f\n", static_cast<double>(r.topAllowance));
    label += CFormat("3180,10,BFA: %.3f\n", static_cast<double>(r.bottomAllowance));
    label += "#\n";
    label += rule;
    label += "#\n";
    label += CFormat("300,10,SUBD: %s\n", r.subDiv.c_str());
    label += "#\n";
    label += CFormat("300,10,LOCATION: %s\n", r.location.c_str());
    label += "#\n";
    label += CFormat("300,10,NOTES1: %s\n", r.notes1.c_str());
    label += "#\n";
    label += CFormat("300,10,NOTES2: %s\n", r.notes2.c_str());
    label += "#\n";
    // The end mark that WithSettingRow looks for; rows added to the label belong before it.
    label += "$\n";
    return label;
}

} // namespace torvelix
