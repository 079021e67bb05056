/*
 * Turns the records of a batch store into a board plan and writes that plan out as text. Records
 * still to be cut are grouped by what may share a program, handed to the packing as plain lengths,
 * and the packed layouts are mapped back to records and numbered around the layouts that are kept.
 * Each new layout is then generated and simulated on the session, whose pages and check results
 * are put back afterwards. Groups, stocks and board choices share one index, and items share
 * theirs with records and names, so these lists must grow in step. The remaining functions read a
 * finished plan to make the job file and the printed report.
 */
#include "batch/BoardPlan.h"

#include "batch/LayoutMeasure.h"
#include "shared/PageCheck.h"

#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/LayoutMeasure.h"
#include "gcode/ProgramFraming.h"
#include "shared/PageCheck.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, so the bytes of a UTF-8 name pass through untouched. Both sides of a
// material comparison go through it, which makes the match ignore case.
std::string upper(std::string text)
{
    for (char& c : text)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// Compares with >= so that a flag above the Finished value counts as finished too.
bool finished(const BatchRecord& record) { return record.runFlag >= kRunFlagFinished; }
// Splits the records in PlanJobBoards: whatever fails this test stays in its old layout with its
// old board.
bool planned(const BatchRecord& record)
{
    return (record.cutType == kBatchBox || record.cutType == kBatchMiterRise) && !finished(record);
}

// The material a record is cut in: a job file names none, so it is the one its page
// cuts in, as a batch run cuts it. -1 when the page has none.
int materialOf(const PageSession& session, const BatchRecord& record)
{
    // Each cut type other than miter-rise reads the box page. The index is checked against the
    // material list because callers use it as a subscript once it is not negative.
    const StairJob& job = record.cutType == kBatchMiterRise ? session.pages.miterRise : session.pages.box;
    return job.material >= 0 && static_cast<size_t>(job.material) < session.stringer.materials.size() ? job.material
                                                                                                       : -1;
}

std::string recordName(const BatchRecord& record, int index)
{
    // The index counts from zero and the sentence from one, so index 0 reads "stringer 1".
    return CFormat("Layout %d, stringer %d (%s)", record.layout, index + 1, record.job.c_str());
}

// A private folder for the program files of a check, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code error;
        // mkdtemp writes the folder's real name over the X characters, so the pattern must be a
        // writable string. On failure m_path stays empty, which is how checkLayouts learns of it.
        std::string pattern = (fs::temp_directory_path(error) / "torvelix-plan-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload reports a failed removal without throwing, as a destructor must
        // not throw.
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Each planned layout's program generated as a batch run would and played on the
// machine: the sentence of the first fault, or nothing.
std::vector<std::string> checkLayouts(PageSession& session, const std::vector<PlanLayout>& layouts, int fixture)
{
    // Holds at most one sentence per layout: each failed step moves on to the next layout, so one
    // bad layout does not hide the faults of the others.
    std::vector<std::string> faults;
    const ScratchFolder scratch;
    // An empty list would mean that every layout passed, so a check that could not run has to
    // report a fault itself.
    if (scratch.path().empty()) {
        faults.push_back("The planned layouts could not be checked: no scratch folder for their programs.");
        return faults;
    }
    // Copied before the loop because generating and simulating work on the session itself; the
    // copies are put back once every layout is done.
    const PageJobs pages = session.pages;
    const std::optional<CheckResult> check = session.check;
    const std::optional<SimulationResult> simulation = session.simulation;
    {
        // The inner block ends this object's life before the saved pages are assigned below, so
        // the assignment has the last word.
        const PageJobsKept kept(session);
        for (const PlanLayout& layout : layouts) {
            if (layout.kept)
                continue;
            // A Skip record is planned like any other; its program is checked as if run.
            std::vector<BatchRecord> records = layout.records;
            // Only the local copy is switched to Run; the plan's own record keeps its Skip flag
            // for the job file.
            for (BatchRecord& record : records)
                record.runFlag = kRunFlagRun;
            const LayoutFiles files = GenerateLayout(session, records, fixture, scratch.path(), nullptr);
            if (!files.unwritten.empty()) {
                faults.push_back(CFormat("Layout %d: its program could not be generated%s%s.", layout.layout,
                                         files.unwrittenRefusal.empty() ? "" : ": ",
                                         files.unwrittenRefusal.c_str()));
                continue;
            }
            // A stringer the batch cannot generate (a bottom cut it does not cut) would be
            // left off the board unnoticed.
            if (files.stringers < static_cast<int>(records.size())) {
                // With 3 records and 2 stringers generated this reads "1 of its 3 stringers make
                // no program".
                faults.push_back(CFormat("Layout %d: %d of its %zu stringers make no program.", layout.layout,
                                         static_cast<int>(records.size()) - files.stringers, records.size()));
                continue;
            }
            std::string program;
            std::vector<JoinedSpan> spans;
            // An empty string means the join succeeded; program and spans are then what the
            // simulation plays.
            if (const std::string problem = JoinLayoutText(session, records, files, program, &spans);
                !problem.empty()) {
                faults.push_back(CFormat("Layout %d: %s", layout.layout, problem.c_str()));
                continue;
            }
            // Played on the machine and cut out of its planned board (or a pair's two), as
            // its Run would: a layout that leaves the table, cuts over itself, runs past its
            // board or cuts a stair other than its records' is never offered.
            const CheckResult& result = SimulateLayoutProgram(session, records, files, program, spans, fixture);
            // Only errors reject a layout; findings of a lesser kind leave firstError null and the
            // layout passes.
            if (const CheckFinding* error = result.firstError()) {
                faults.push_back(CFormat("Layout %d: the program check found %d error%s; the first, line %d: %s",
                                         layout.layout, result.errors, result.errors == 1 ? "" : "s", error->line,
                                         error->message.c_str()));
                continue;
            }
        }
    }
    // The state goes back first and the preview is started after it, so that it starts from the
    // user's pages and not from the last layout checked.
    session.pages = pages;
    session.check = check;
    session.simulation = simulation;
    BeginPreview(session);
    return faults;
}

} // namespace

double PlanLayout::wastePercent() const
{
    // Two 16 ft boards make 384 in, so 48 in of waste is 12.5 percent. Without any board the
    // result is 0 instead of a division by zero.
    const double board = boards * feet * 12.0;
    return board > 0.0 ? 100.0 * waste / board : 0.0;
}

double BoardPlan::wastePercent() const
{
    // The plan's feet already count both boards of a pair, so the number of boards must not be
    // multiplied in again, unlike for a single layout.
    const double board = feet * 12.0;
    return board > 0.0 ? 100.0 * (board - stringerInches) / board : 0.0;
}

// A cost of 42 over a bound of 40 gives 5 percent. An empty plan has a bound of 0 and gives 0.
double BoardPlan::gapPercent() const { return bound > 0.0 ? 100.0 * (cost - bound) / bound : 0.0; }

std::vector<PlanTotal> BoardPlan::totals() const
{
    // The key order yields the list by material, then length. Lengths can be compared exactly as
    // keys because equal ones are converted from the same stocked float value.
    std::map<std::pair<std::string, double>, int> boardsOf;
    for (const PlanLayout& layout : layouts)
        if (!layout.kept)
            boardsOf[{layout.material, layout.feet}] += layout.boards;
    std::vector<PlanTotal> list;
    for (const auto& [key, count] : boardsOf)
        list.push_back({key.first, key.second, count});
    return list;
}

// A stock line naming the material wins over the line without a name, wherever each stands; among
// several lines of the same kind the last one counts. With neither, the default lengths remain.
BoardStock StockFor(const Session& session, const std::string& material, const std::vector<float>& override)
{
    BoardStock stock;
    stock.material = upper(material);
    stock.feet = kDefaultBoardFeet;
    const BoardStock* own = nullptr;
    const BoardStock* every = nullptr;
    for (const BoardStock& line : session.shop.boardStock) {
        if (line.material.empty())
            every = &line;
        else if (upper(line.material) == stock.material)
            own = &line;
    }
    if (const BoardStock* line = own ? own : every) {
        stock.feet = line->feet;
        stock.pricePerFoot = line->pricePerFoot;
    }
    // Replaces the lengths only: the price per foot found above still applies to them.
    if (!override.empty())
        stock.feet = override;
    return stock;
}

// Works in stages: sort out the records, group them, pack, number, check, then merge with the kept
// layouts. plan.layouts is filled only at the very end, so each early return leaves it empty.
BoardPlan PlanJobBoards(PageSession& session, const BatchStore& store, const BoardPlanOptions& options)
{
    BoardPlan plan;
    const StringerSettings& settings = session.stringer;
    if (options.fixture < 0 || static_cast<size_t>(options.fixture) >= settings.fixtures.size()) {
        plan.refused.push_back(settings.fixtures.empty() ? "Add a fixture in Setup first."
                                                         : "Select a fixture position first.");
        return plan;
    }
    // The table ends where the layouts must: a layout starts at its fixture's Y.
    const double reach = static_cast<double>(session.setup.tableH)
                         - static_cast<double>(settings.fixtures[static_cast<size_t>(options.fixture)].y);

    // Layouts kept whole (Finished records, and records of kinds not cut here) and the
    // records to plan, in file order.
    std::map<int, PlanLayout> kept;
    std::vector<BatchRecord> records;
    std::vector<std::string> names;
    for (int index = 0; index < kMaxBatchLayouts; ++index) {
        // Counts kept and planned records alike, so a stringer's number in a message is its place
        // in the layout as stored.
        int position = 0;
        store.forEachRecord(index, [&](const BatchRecord& record) {
            if (planned(record)) {
                records.push_back(record);
                names.push_back(recordName(record, position));
            } else {
                PlanLayout& layout = kept[record.layout];
                layout.layout = record.layout;
                layout.kept = true;
                layout.cutType = record.cutType;
                // The first record sets the board length for the whole kept layout, so this test
                // has to come before the record is added.
                if (layout.records.empty())
                    layout.feet = record.boardLength;
                layout.records.push_back(record);
            }
            ++position;
        });
    }

    // Records share a layout only when the batch can cut them in one program: the same
    // kind (a layout that mixes box and miter-rise records joins no program), the same
    // material, and the same Run Flag (skipped records are planned on boards of their
    // own, so that a run never marks a stringer Finished that it did not cut).
    std::map<std::tuple<int, int, bool>, int> groupOf;
    std::vector<BoardStock> stocks;
    std::vector<PackItem> items;
    for (size_t i = 0; i < records.size(); ++i) {
        const BatchRecord& record = records[i];
        const int material = materialOf(session, record);
        if (material < 0) {
            plan.refused.push_back(settings.materials.empty() ? "Add a material in Setup first."
                                                              : "Select a material first.");
            return plan;
        }
        // The negated comparison also catches a NaN length, which a plain "<= 0" would let
        // through.
        if (record.stringerLength >= kNoStringerLength || !(record.stringerLength > 0.0f)) {
            plan.refused.push_back(names[i] + ": it has no stringer length; write the lengths file first.");
            // Goes on with the next record so that all records without a length are reported at
            // once; a missing material, which is a matter of setup, returns straight away.
            continue;
        }
        const auto key = std::make_tuple(record.cutType, material, record.runFlag == kRunFlagSkip);
        // emplace leaves an existing key alone and returns its group. For a new key the number is
        // the size of stocks before the push below, so the group number is also the index of its
        // stock.
        auto [at, added] = groupOf.emplace(key, static_cast<int>(stocks.size()));
        if (added)
            stocks.push_back(
                StockFor(session, settings.materials[static_cast<size_t>(material)].name, options.boardFeet));
        // The space belongs to the length of each item, the last on a board included: 160.4375 in
        // with a space of 0.5 takes 160.9375 in.
        items.push_back({at->second, static_cast<double>(record.stringerLength) + record.additionalSpace,
                         record.stringerType == kBoth});
    }
    // Skipped records have no item, so from the first one on the indices of items and records
    // differ. Returning here is what lets records[i] and names[i] be used with the packing's
    // indices below.
    if (!plan.refused.empty())
        return plan;
    // Prices compare only when every material has one; otherwise the feet are the cost.
    plan.priced = !stocks.empty() && std::all_of(stocks.begin(), stocks.end(), [](const BoardStock& s) {
        return s.pricePerFoot > 0.0f;
    });
    std::vector<std::vector<BoardChoice>> choices;
    for (const BoardStock& stock : stocks) {
        std::vector<BoardChoice> boards;
        for (float feet : stock.feet) {
            const double f = feet;
            // With a reach of 192 in, a 20 ft board (240 in) takes only 192 in of stringers but
            // still costs its full 20 ft; a 12 ft board keeps its 144 in.
            boards.push_back({f, std::min(12.0 * f, reach), plan.priced ? f * static_cast<double>(stock.pricePerFoot) : f});
        }
        choices.push_back(boards);
    }

    PackResult packed = PackBoards(items, choices, options.limits);
    for (int i : packed.refused) {
        const PackItem& item = items[static_cast<size_t>(i)];
        double longest = 0.0;
        // The longest capacity serves the message only; the packing has already decided the
        // refusal.
        for (const BoardChoice& choice : choices[static_cast<size_t>(item.group)])
            longest = std::max(longest, choice.capacity);
        plan.refused.push_back(CFormat("%s: %.3f in with its space is longer than the longest board it may be cut "
                                       "from (%.3f in, board and table).",
                                       names[static_cast<size_t>(i)].c_str(), item.length, longest));
    }
    if (!plan.refused.empty())
        return plan;

    // New layouts take the numbers the kept ones leave free, from 1 up.
    std::set<int> taken;
    for (const auto& [number, layout] : kept)
        taken.insert(number);
    int next = 1;
    std::vector<PlanLayout> layouts;
    for (const PackedLayout& p : packed.layouts) {
        // With layouts 1 and 3 kept, the new ones become 2, 4, 5 and so on.
        while (taken.count(next))
            ++next;
        if (next > kMaxBatchLayouts) {
            plan.refused.push_back(CFormat("The plan needs more than %d layouts.", kMaxBatchLayouts));
            return plan;
        }
        PlanLayout layout;
        layout.layout = next++;
        const BoardChoice& board = choices[static_cast<size_t>(p.group)][static_cast<size_t>(p.board)];
        layout.feet = board.feet;
        layout.boards = p.boards;
        layout.length = p.used;
        double stringers = 0.0;
        for (int i : p.items) {
            // A copy, so the new layout number and board length do not touch the list that the
            // packing's indices refer to.
            BatchRecord record = records[static_cast<size_t>(i)];
            record.layout = layout.layout;
            record.boardLength = static_cast<float>(board.feet);
            // Records of one group share their cut type, so it does not matter which of them sets
            // it last.
            layout.cutType = record.cutType;
            // A stringer of a pair is cut from each board; a single one from one of them.
            stringers += (record.stringerType == kBoth ? 2.0 : 1.0) * record.stringerLength;
            layout.records.push_back(std::move(record));
        }
        layout.material = stocks[static_cast<size_t>(p.group)].material;
        // Counts the spaces between stringers as waste as well as the free end: a 14 ft board (168
        // in) with one stringer of 160.4375 in wastes 7.5625 in.
        layout.waste = layout.boards * board.feet * 12.0 - stringers;
        plan.stringerInches += stringers;
        layouts.push_back(std::move(layout));
    }
    plan.feet = packed.feet;
    plan.cost = packed.cost;
    plan.boards = packed.boards;
    plan.bound = packed.bound;
    plan.optimal = packed.optimal;
    // Runs before the kept layouts join the list, as those are not generated again.
    plan.faults = checkLayouts(session, layouts, options.fixture);
    for (auto& [number, layout] : kept) {
        double stringers = 0.0;
        bool pair = false;
        for (const BatchRecord& record : layout.records) {
            // Kept layouts never went through the packing, so their length, boards and waste are
            // worked out from their records here. The plan's totals are left alone, since they
            // cover new layouts only.
            layout.length += record.stringerLength + record.additionalSpace;
            stringers += (record.stringerType == kBoth ? 2.0 : 1.0) * record.stringerLength;
            pair = pair || record.stringerType == kBoth;
        }
        layout.boards = pair ? 2 : 1;
        layout.waste = layout.boards * layout.feet * 12.0 - stringers;
        // A kept layout is created together with its first record, so front() is always there.
        // Without a valid material on the page the name stays empty.
        const int material = materialOf(session, layout.records.front());
        if (material >= 0)
            layout.material = upper(settings.materials[static_cast<size_t>(material)].name);
        layouts.push_back(std::move(layout));
    }
    // New numbers skip the kept ones, so no two layouts compare equal.
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const PlanLayout& a, const PlanLayout& b) { return a.layout < b.layout; });
    plan.layouts = std::move(layouts);
    return plan;
}

std::string PlannedJobText(const BatchStore& store, const BoardPlan& plan)
{
    std::string text;
    if (!store.header.empty())
        text += store.header + "\n";
    for (const PlanLayout& layout : plan.layouts)
        for (const BatchRecord& record : layout.records) {
            // Finished box and miter-rise records are formatted anew too, with their stored
            // length; other kinds keep their source line. Lines end in "\n" here and are converted
            // together at the end.
            if (record.cutType == kBatchBox || record.cutType == kBatchMiterRise)
                text += FormatJobLineWithLength(record, record.stringerLength);
            else
                text += record.sourceLine + "\n";
        }
    return WithCrLf(text);
}

fs::path PlannedFilePath(const fs::path& jobFile)
{
    const std::string stem = jobFile.stem().string();
    const std::string extension = jobFile.extension().string();
    // "a.b.csv" becomes "a.b_Planned.csv", and a name without an extension gets ".csv".
    return jobFile.parent_path() / (stem + "_Planned" + (extension.empty() ? std::string(".csv") : extension));
}

// Does not ask plan.offered(), so the caller has to; a refused plan has no layouts and would give
// a file with the header at most.
bool WritePlannedJobFile(const fs::path& path, const BatchStore& store, const BoardPlan& plan)
{
    return WriteFileAtomically(path, PlannedJobText(store, plan));
}

std::string FormatPlanReport(const BoardPlan& plan)
{
    std::string text;
    for (const PlanLayout& layout : plan.layouts) {
        std::string jobs;
        for (const BatchRecord& record : layout.records)
            jobs += (jobs.empty() ? "" : " ") + record.job;
        text += CFormat("Layout %d: %d x %g ft %s, %zu stringer%s, %.3f in, waste %.1f%%%s: %s\n", layout.layout,
                        layout.boards, layout.feet, layout.material.c_str(), layout.records.size(),
                        layout.records.size() == 1 ? "" : "s", layout.length, layout.wastePercent(),
                        layout.kept ? " (kept: Finished)" : "", jobs.c_str());
    }
    // Kept layouts are listed above but are not in these totals, so the board counts of the lines
    // can add up to more than the total.
    for (const PlanTotal& total : plan.totals())
        text += CFormat("Pull: %d x %g ft %s\n", total.boards, total.feet, total.material.c_str());
    text += CFormat("Total: %d board%s, %g ft, waste %.1f%%", plan.boards, plan.boards == 1 ? "" : "s", plan.feet,
                    plan.wastePercent());
    if (plan.priced)
        text += CFormat(", cost %.2f", plan.cost);
    // An unpriced plan of 42 ft over a bound of 40 ends in "; bound 40.000 ft, 5.0% above it".
    text += CFormat("; bound %.3f %s, %.1f%% above it%s\n", plan.bound, plan.priced ? "cost" : "ft",
                    plan.gapPercent(), plan.optimal ? " (optimal)" : "");
    return text;
}

} // namespace torvelix
