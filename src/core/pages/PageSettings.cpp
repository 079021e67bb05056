#include "pages/PageSettings.h"

#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "drawing/StringerDrawing.h"
#include "shared/JobList.h"
#include "shared/Operator.h"
#include "shared/PageCheck.h"
#include "shared/PageStock.h"
#include "pages/StairPageController.h"
#include "util/FileCommit.h"
#include "util/TextFile.h"
#include "shared/PageStairMeasure.h"
#include "job/StairJob.h"
#include "util/CText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>

namespace torvelix {

namespace fs = std::filesystem;

TwoSettingsShop SessionTwoSettingsShop(const PageSession& session)
{
    const CheckShop shop = SessionCheckShop(session);
    // The widest bit any program of the shop cuts with.
    const Bits& bits = session.stringer.bits;
    const float radii[] = {bits.boxRouteRadius,
                           bits.cutoffRadius,
                           bits.openRiseStepRadius,
                           bits.openRiseCutoffRadius,
                           bits.miterRadius,
                           session.stringer.miterRisePage.routerRadius,
                           session.stringer.miterRisePage.cutoffRadius,
                           session.stringer.openPage.bitRadius};
    const double largest = *std::max_element(std::begin(radii), std::end(radii));
    return MakeTwoSettingsShop(session.shop, shop.minY, shop.maxY, session.stringer.clearance, largest);
}

PageSettings PlanPageSettings(const PageSession& session, std::string_view program, double boardLength,
                              const CutStock& stock, const std::optional<StairDesign>& design, const StairJob* job)
{
    PageSettings settings;
    TwoSettingsShop shop = SessionTwoSettingsShop(session);
    const CheckShop checkShop = SessionCheckShop(session);
    if (!stock.boards.empty()) {
        // The one-setting program cut into its boards on a table long enough: each head's
        // board's waste and housing floors, where the hole may go.
        CheckShop longTable = checkShop;
        longTable.minY = -1e4;
        longTable.maxY = 1e4;
        const SimulationResult one = SimulateCut(CheckProgramMoves(program, longTable), stock);
        for (size_t b = 0; one.simulated && b < one.boards.size(); ++b) {
            const CheckHead head = one.boards[b].stock.head;
            const TwoSettingsShop::Simulated known = SimulatedBoard(one, b);
            if (head != CheckHead::W)
                shop.simulated[0] = known;
            if (head != CheckHead::Z)
                shop.simulated[1] = known;
        }
    }
    // Each slide the planner finds is judged as a Run needs it, the shortest first: the two
    // settings cut together what one setting would on a table long enough (setting 2's
    // cuts moved back by the slide), each checks clean on the table, the cut simulation
    // proves their board the board of one (a slide may bring setting 2's cuts onto a pin
    // or leave too few pins along a straight edge), and the stair measured on it holds.
    PageSettings judged;
    auto judge = [&](const TwoSettingsPlan& plan) -> std::string {
        judged = PageSettings();
        if (!SameCutsAsOneSetting(program, plan, shop.clearance))
            return "The two settings do not cut what one setting cuts: nothing is written.";
        for (int k = 0; k < 2; ++k) {
            judged.checks[k] = CheckProgram(plan.programs[k], checkShop);
            if (!judged.checks[k].ok())
                return CFormat("Setting %d of 2 does not check clean: %s", k + 1,
                               CheckStatusLine(judged.checks[k]).c_str());
        }
        judged.proof = ProveTwoSettings(program, plan, checkShop, stock, shop.dowelRadius);
        if (!judged.proof->ok)
            return judged.proof->problem + " Nothing is written.";
        if (design && job) {
            const std::optional<PreviewFrame> frame =
                CornerFrame(session.recorder.frames(), 0, std::numeric_limits<size_t>::max());
            if (frame) {
                SimulationResult measured = judged.proof->twoSettings;
                const StairMeasureReport report =
                    MeasureSimulatedStair(measured, *design, *frame, job->riseHeight, job->run, nullptr);
                judged.stair = measured.stair;
                if (report.errors() > 0 || !report.stepsOff.empty())
                    return CFormat("The stair measured on the two settings' board does not hold: %s. Nothing is "
                                   "written.",
                                   measured.stair ? StairMeasureSummary(*measured.stair).c_str() : "");
            }
        }
        return {};
    };
    settings.plan = PlanTwoSettings(program, shop, boardLength, judge);
    if (!settings.plan.needed)
        return settings;
    settings.boardSentence = CFormat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture.",
                                     boardLength, shop.tableMaxY - settings.plan.boardStart);
    // The plan taken is the last one judged (a plan refused by its judgement keeps what
    // was found of its last slide).
    settings.checks[0] = std::move(judged.checks[0]);
    settings.checks[1] = std::move(judged.checks[1]);
    settings.proof = std::move(judged.proof);
    settings.stair = std::move(judged.stair);
    settings.refusal = settings.plan.refusal;
    return settings;
}

std::optional<PageSettings> PlanPageInTwoSettings(StairPageController& page)
{
    PageSession& session = page.session();
    // The preview recorded with every value entered: its board outlines are the stock the
    // hole is placed on and the settings proven on.
    page.ReadLengths();
    const std::optional<std::string> program = page.programToPlan();
    if (!program)
        return std::nullopt;
    const CutStock stock = PageStock(session, session.recorder, page.job().material, page.job().fixture);
    return PlanPageSettings(session, *program, static_cast<double>(session.writer.maxY), stock, page.jobStairDesign(),
                            &page.job());
}

bool WriteSettingProgram(PageSession& session, Operator& op, const StairJob& job, const std::string& program)
{
    const std::optional<fs::path> file = ChooseProgramFile(session, op);
    if (!file)
        return false;
    if (session.setup.autorunPath.empty()) {
        // The save dialog's file: the program alone, as a Run writes it there.
        if (!WriteFileAtomically(*file, program)) {
            op.message(CannotWriteMessage(*file) + "\n" + FileProblemText(*file, WriteProblemOf(*file)));
            return false;
        }
        return true;
    }
    const std::optional<std::string> list = JobListText(session, job.stringersPerProgram);
    if (!list) {
        op.message(JobListPathMessage(session));
        return false;
    }
    FileCommit commit(session.startDirectory);
    if (!commit.stage(*file, program) || !commit.stage(JobListPath(session), *list) || !commit.commit()) {
        const CommitProblem& problem = commit.problem();
        op.message((problem.file == JobListPath(session) ? std::string(kJobListFailedMessage)
                                                         : CannotWriteMessage(problem.file))
                   + "\n" + FileProblemText(problem));
        return false;
    }
    return true;
}

std::string Setting2Line(const std::string& lead, const std::string& instruction)
{
    if (instruction.empty())
        return {};
    return CFormat("%s: %c%s Then Run writes setting 2.", lead.c_str(),
                   std::tolower(static_cast<unsigned char>(instruction[0])), instruction.c_str() + 1);
}

void AddTwoSettingsToDrawing(DrawingSheet& sheet, const PageSettings& settings)
{
    if (!settings.ok())
        return;
    const TwoSettingsPlan& plan = settings.plan;
    sheet.title += " \u2014 two settings";
    for (StringerDrawing& drawing : sheet.stringers) {
        const StringerDrawing::TablePlacement& at = drawing.table;
        if (!at.known)
            continue;
        // The split, across the board where setting 2's cuts begin.
        const double along = at.draw(at.g92X, plan.splitY).x;
        drawing.lines.push_back({DrawingLayer::Dimensions, {along, 0.0}, {along, drawing.width}});
        // Above the board, the split in its middle.
        const double height = std::max(0.5, drawing.width / 12.0);
        drawing.texts.push_back({DrawingLayer::Text, {along, drawing.width + height * 0.5}, height, 0.0,
                                 "SETTING 1 | SETTING 2", false});
        for (const TwoSettingsHole& hole : plan.holes) {
            const DrawingPoint centre = at.draw(hole.x, hole.y);
            if (centre.y < -0.01 || centre.y > drawing.width + 0.01)
                continue; // a pair's other board's hole
            drawing.holes.push_back({centre, hole.diameter});
            drawing.texts.push_back({DrawingLayer::Text, {centre.x, centre.y + height}, height * 0.8, 0.0,
                                     "DOWEL HOLE", false});
        }
    }
    // The check figures are each setting's (the one-setting program is never cut).
    sheet.checkFigures = {{"Setting 1 of 2", CheckStatusLine(settings.checks[0])},
                          {"Setting 2 of 2", CheckStatusLine(settings.checks[1])}};
    sheet.figures.push_back({"Setting 1 of 2", CFormat("to Y %.3f of the board; the dowel hole", plan.splitY)});
    sheet.figures.push_back({"Slide", plan.instruction});
    sheet.figures.push_back({"Setting 2 of 2", CFormat("from Y %.3f of the board", plan.splitY)});
}

} // namespace torvelix
