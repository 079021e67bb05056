#include "batch/LayoutMeasure.h"

#include "shared/PageSession.h"
#include "batch/BatchPlan.h"
#include "batch/LayoutStock.h"
#include "gcode/ProgramFraming.h"
#include "shared/PageCheck.h"
#include "shared/PageStairMeasure.h"
#include "stringers/StairDesigns.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"

#include <array>
#include <cstdlib>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

bool sameProbe(const std::optional<StairProbe>& a, const std::optional<StairProbe>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->x == b->x && a->y == b->y && a->dx == b->dx && a->dy == b->dy && a->cut == b->cut
        && a->throughToo == b->throughToo;
}

// What two designs of one stringer both measure: a line either leaves out (a bottom that
// takes a step's housing away) is not measured.
StairDesign sharedDesign(StairDesign a, const StairDesign& b)
{
    if (!sameProbe(a.floor, b.floor) || a.floorY != b.floorY)
        a.floor.reset();
    for (size_t k = 0; k < a.steps.size() && k < b.steps.size(); ++k) {
        StairStepDesign& step = a.steps[k];
        const StairStepDesign& other = b.steps[k];
        if (!sameProbe(step.tread, other.tread) || step.treadY != other.treadY) {
            step.tread.reset();
            step.housingDepth.reset();
        }
        if (!sameProbe(step.riser, other.riser) || step.riserX != other.riserX)
            step.riser.reset();
    }
    return a;
}

// Which sides of the fixture a record's stringer program routes: a box record's outline
// takes the stringer type its first step sets (a two-part code's LEFT routes the first
// side only, its second side gets no more than its bottom cut-off), a miter rise
// record's program the record's own. [0] the X side, [1] the U side.
std::array<bool, 2> routedSides(const BatchRecord& record)
{
    int type = record.stringerType;
    if (record.cutType == kBatchBox) {
        const std::vector<batchplan::BoxStep> steps = batchplan::boxSteps(record.bottomCut);
        if (steps.empty())
            return {false, false};
        if (steps.front().stringerType >= 0)
            type = steps.front().stringerType;
        // A box stringer's LEFT lies on the X side, its RIGHT on the U side.
        return {type != kRight, type != kLeft};
    }
    // A miter rise stringer's RIGHT lies on the X side, its LEFT on the U side.
    return {type != kLeft, type != kRight};
}

// The design of the record's stringer on one side, the record loaded into its page. The
// batch routes a box stringer with the outline generator whatever the Box page's cut
// type, in its first step's bottom entry; the second side of a two-part bottom is cut
// off with the second part's, so a line either bottom takes away is not measured there.
std::optional<StairDesign> recordDesign(PageSession& session, const BatchRecord& record, bool uSide)
{
    LoadRecordIntoPage(session, record);
    const float floorAllowance = session.setup.floorAllowance;
    if (record.cutType == kBatchMiterRise)
        return StairDesignFor(WriterFamily::MiterRise, session.pages.miterRise, session.stringer, floorAllowance);
    if (record.cutType != kBatchBox)
        return std::nullopt;
    const std::vector<batchplan::BoxStep> steps = batchplan::boxSteps(record.bottomCut);
    if (steps.empty())
        return std::nullopt;
    StringerSettings settings = session.stringer;
    if (settings.boxPage.cutType == kCutStep)
        settings.boxPage.cutType = kCutContinuous;
    StairJob job = session.pages.box;
    auto designIn = [&](const batchplan::BoxStep& step) {
        if (step.stringerType >= 0)
            job.stringerType = step.stringerType;
        if (step.bottomEntry >= 0)
            job.bottomCut = step.bottomEntry;
        return StairDesignFor(WriterFamily::Box, job, settings, floorAllowance);
    };
    std::optional<StairDesign> design = designIn(steps.front());
    if (!design || !uSide)
        return design;
    for (const batchplan::BoxStep& step : steps)
        if (step.secondPart)
            if (const std::optional<StairDesign> second = designIn(step))
                return sharedDesign(std::move(*design), *second);
    return design;
}

std::string recordName(const BatchRecord& record, int index)
{
    const std::string name = record.job.empty() || record.job == "*" ? std::string() : " (" + record.job + ")";
    return CFormat("Layout %d, stringer %d%s: ", record.layout, index + 1, name.c_str());
}

std::string materialName(const PageSession& session, int material)
{
    const std::vector<Material>& materials = session.stringer.materials;
    return material >= 0 && static_cast<size_t>(material) < materials.size()
               ? "\"" + materials[static_cast<size_t>(material)].name + "\""
               : std::string("no material");
}

} // namespace

std::vector<LayoutStairReport> MeasureLayoutStairs(PageSession& session, const std::vector<BatchRecord>& layout,
                                                   const LayoutFiles& files,
                                                   const std::vector<LayoutStockStringer>& stockStringers,
                                                   SimulationResult& simulation, CheckResult* check)
{
    std::vector<LayoutStairReport> reports;
    if (!simulation.simulated)
        return reports;
    const PageJobsKept kept(session);
    const std::vector<PreviewFrame>& frames = session.recorder.frames();
    const int boardMaterial = LayoutMaterial(session, layout);
    for (size_t s = 0; s < simulation.stringers.size() && s < stockStringers.size(); ++s) {
        const FinishedStringer& stringer = simulation.stringers[s];
        const int index = stockStringers[s].record;
        const bool uSide = stockStringers[s].uSide;
        if (index < 0 || static_cast<size_t>(index) >= layout.size() || static_cast<size_t>(index) >= files.preview.size()
            || stringer.board < 0 || static_cast<size_t>(stringer.board) >= simulation.boards.size())
            continue;
        const BatchRecord& record = layout[static_cast<size_t>(index)];
        const FinishedBoard& board = simulation.boards[static_cast<size_t>(stringer.board)];
        if (!routedSides(record)[uSide ? 1 : 0])
            continue;
        // A layout that mixes box and miter rise stringers cut for different materials
        // lays them on one board of the box stringers' material: the miter rise ones are
        // cut into a board they were not laid out for, with no stair of theirs to measure.
        const int material = record.cutType == kBatchBox ? session.pages.box.material : session.pages.miterRise.material;
        if (material != boardMaterial) {
            CheckFinding finding;
            finding.severity = CheckSeverity::Warning;
            finding.message = recordName(record, index)
                + CFormat("it is cut for %s, but the layout's board is %s: its stair is not measured.",
                          materialName(session, material).c_str(), materialName(session, boardMaterial).c_str());
            simulation.findings.push_back(finding);
            ++simulation.warnings;
            if (check) {
                check->findings.push_back(finding);
                ++check->warnings;
            }
            continue;
        }
        const auto [first, end] = files.preview[static_cast<size_t>(index)];
        const std::optional<PreviewFrame> frame = CornerFrame(frames, first, end);
        const std::optional<StairDesign> design = recordDesign(session, record, uSide);
        if (!frame || !design)
            continue;
        // A pair's frame puts its second board (the U side, cut by the W head) in the mirror.
        const CheckHead head = uSide ? CheckHead::W : CheckHead::Z;
        LayoutStairReport measured{index, static_cast<int>(s),
                                   MeasureStair(board, *design, StairFrameOf(*frame, head, record.rise, record.run))};
        const std::string name = recordName(record, index);
        for (CheckFinding& finding : measured.report.findings) {
            finding.message = name + finding.message;
            finding.head = board.stock.head == CheckHead::None && record.stringerType == kBoth ? head
                                                                                                : board.stock.head;
            AddStairFinding(simulation, check, finding);
        }
        simulation.stringerStairs.push_back({static_cast<int>(s), PlainStairMeasure(measured.report)});
        reports.push_back(std::move(measured));
    }
    // The fixed stair of the report: the stringer that differs most from its job (the one
    // with the most errors, a line not found among them; then the largest difference; the
    // first of equals), so a tool that reads one stair reads the layout's worst; each
    // stringer's own is in its stringer stairs.
    size_t worst = 0;
    for (size_t r = 1; r < reports.size(); ++r) {
        const StairMeasureReport& a = reports[r].report;
        const StairMeasureReport& b = reports[worst].report;
        if (a.errors() > b.errors() || (a.errors() == b.errors() && a.largestDifference > b.largestDifference))
            worst = r;
    }
    if (!reports.empty())
        simulation.stair = simulation.stringerStairs[worst].measure;
    return reports;
}

const CheckResult& SimulateLayoutProgram(PageSession& session, const std::vector<BatchRecord>& layout,
                                         const LayoutFiles& files, const std::string& program,
                                         const std::vector<JoinedSpan>& spans, int fixture)
{
    std::vector<LayoutStockStringer> stringers;
    const CutStock stock = LayoutStock(session, layout, spans, fixture, &stringers);
    const CheckResult& check = SimulateSessionProgram(session, program, stock);
    if (session.simulation && session.check)
        MeasureLayoutStairs(session, layout, files, stringers, *session.simulation, &*session.check);
    return check;
}

namespace {

// The layout generated into a scratch folder of its own (never beside the shop's
// programs, and removed with them) and joined; use(files, program, spans) is called when
// it makes a program. The pages' jobs and places along the table stay as they were.
template <class Use>
void withScratchProgram(PageSession& session, const std::vector<BatchRecord>& layout, int fixture, Use use)
{
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "torvelix-layout-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    const fs::path scratch = pattern;
    {
        const PageJobsKept kept(session);
        const float maxY = session.writer.maxY;
        const LayoutFiles files = GenerateLayout(session, layout, fixture, scratch, nullptr);
        session.writer.maxY = maxY;
        std::string program;
        std::vector<JoinedSpan> spans;
        if (files.unwritten.empty() && files.stringers > 0
            && JoinLayoutText(session, layout, files, program, &spans).empty())
            use(files, program, spans);
    }
    fs::remove_all(scratch, error);
}

// The same, use(files, program, stock, stringers) given the boards the program is cut
// from and its stringers on them.
template <class Use>
void withScratchStock(PageSession& session, const std::vector<BatchRecord>& layout, int fixture, Use use)
{
    withScratchProgram(session, layout, fixture,
                       [&](const LayoutFiles& files, const std::string& program, const std::vector<JoinedSpan>& spans) {
                           std::vector<LayoutStockStringer> stringers;
                           const CutStock stock = LayoutStock(session, layout, spans, fixture, &stringers);
                           use(files, program, stock, stringers);
                       });
}

} // namespace

std::optional<LayoutSimulation> SimulateLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
{
    std::optional<LayoutSimulation> simulation;
    withScratchStock(session, layout, fixture,
                     [&](const LayoutFiles& files, const std::string& program, const CutStock& stock,
                         const std::vector<LayoutStockStringer>& stringers) {
                         if (stock.boards.empty())
                             return;
                         const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
                         simulation = LayoutSimulation{SimulateCut(checked, stock), stringers};
                         MeasureLayoutStairs(session, layout, files, stringers, simulation->result, nullptr);
                     });
    return simulation;
}

std::optional<CheckResult> CheckLayoutProgram(PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
{
    // Checked, cut out of the layout's boards and measured as its Run will do it (the
    // check alone where no board is known).
    std::optional<CheckResult> check;
    withScratchStock(session, layout, fixture,
                     [&](const LayoutFiles& files, const std::string& program, const CutStock& stock,
                         const std::vector<LayoutStockStringer>& stringers) {
                         if (stock.boards.empty()) {
                             check = CheckProgram(program, SessionCheckShop(session));
                             return;
                         }
                         const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
                         // The measure's findings after the program's own, as the Run lists them.
                         SimulationResult simulation = SimulateCut(checked, stock);
                         check = WithSimulation(checked.check, simulation);
                         MeasureLayoutStairs(session, layout, files, stringers, simulation, &*check);
                     });
    return check;
}

std::optional<std::string> LayoutProgramText(PageSession& session, const std::vector<BatchRecord>& layout, int fixture)
{
    std::optional<std::string> text;
    withScratchProgram(session, layout, fixture,
                       [&](const LayoutFiles&, const std::string& program, const std::vector<JoinedSpan>&) {
                           text = program;
                       });
    return text;
}

} // namespace torvelix
