#include "pages/BatchSettingsFlow.h"

#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "batch/BatchSettings.h"
#include "batch/LabelPrinting.h"
#include "batch/LayoutMeasure.h"
#include "batch/LayoutStock.h"
#include "batch/PageJobsKept.h"
#include "batch/StringerLengths.h"
#include "check/CheckReport.h"
#include "shared/ControllerRun.h"
#include "shared/JobList.h"
#include "shared/Operator.h"
#include "shared/PageCheck.h"
#include "util/CText.h"
#include "util/FileCommit.h"
#include "util/TextFile.h"
#include "gcode/ProgramFraming.h"

#include <cctype>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// The board the layout's one stringer needs, as its length is computed (the fixture's Y
// counted, as a page's board sentence counts it).
double ComputedBoard(PageSession& session, const BatchRecord& record, int fixture)
{
    const PageJobsKept kept(session);
    session.pages.box.fixture = session.pages.miterRise.fixture = fixture;
    return static_cast<double>(ComputeStringerLength(session, record));
}

} // namespace

std::string LayoutBoardSentence(const Session& session, double boardLength, int fixture)
{
    const CheckShop shop = SessionCheckShop(session);
    const double start = fixture >= 0 && static_cast<size_t>(fixture) < session.stringer.fixtures.size()
                             ? session.stringer.fixtures[static_cast<size_t>(fixture)].y
                             : 0.0;
    return CFormat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture.", boardLength,
                   shop.maxY - start);
}

LayoutSettings PlanLayoutSettings(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  int fixture, const LongLayoutProgram& made, double boardLength)
{
    LayoutSettings out;
    out.layoutIndex = layoutIndex;
    out.record = made.record;
    out.fixture = fixture;
    out.boardLength = boardLength;
    out.program = made.program;
    out.stringers = made.files.stringers;
    out.boards = made.files.boards;
    // The layout's boards at the fixture: the hole is placed on the waste and housings
    // the simulation of the one-setting program finds in them, and the settings proven
    // on them. A pair's two boards are each its head's: each head's hole goes on its own
    // board.
    std::vector<LayoutStockStringer> stringers;
    const CutStock stock = WithBoardHeads(LayoutStock(session, layout, made.spans, fixture, &stringers));
    out.settings = PlanPageSettings(session, made.program, boardLength, stock);
    if (!out.settings.ok() || !out.settings.proof)
        return out;
    // Each stringer measured on the two settings' board against its record, as the
    // one-setting layout is: it must hold.
    SimulationResult measured = out.settings.proof->twoSettings;
    const std::vector<LayoutStairReport> reports =
        MeasureLayoutStairs(session, layout, made.files, stringers, measured, nullptr);
    out.settings.stair = measured.stair;
    for (const LayoutStairReport& report : reports) {
        if (report.report.ok())
            continue;
        std::string first;
        for (const CheckFinding& finding : report.report.findings)
            if (finding.severity == CheckSeverity::Error) {
                first = finding.message;
                break;
            }
        out.settings.refusal = CFormat("The stair measured on the two settings' board does not hold: %s Nothing "
                                       "is written.",
                                       first.c_str());
        break;
    }
    return out;
}

std::string LayoutSettingLabels(const std::vector<BatchRecord>& layout, int setting, double slide)
{
    std::string labels;
    for (const BatchRecord& record : layout)
        if (record.runFlag == kRunFlagRun && (record.cutType == kBatchBox || record.cutType == kBatchMiterRise))
            labels += WithSettingRow(FormatLabelToday(record), setting, slide);
    return labels;
}

LongLayoutHook BatchSettingsFlow::hook(PageSession& session, Operator& op, const std::vector<BatchRecord>& layout,
                                       int layoutIndex, int fixture, Ask ask)
{
    m_planned.reset();
    return [this, &session, &op, &layout, layoutIndex, fixture, ask](const LongLayoutProgram& made) {
        if (made.record < 0) {
            if (ask == Ask::Offer)
                return LongLayoutChoice::OneSetting;
            // Two settings asked for a layout that is not one stringer past the table.
            std::string why = LayoutSettingsRefusal(session, layout, layoutIndex, fixture, made.check);
            if (why.empty())
                why = CFormat("Layout %d fits the table: it is cut in one setting (leave out --setting).",
                              layoutIndex + 1);
            op.message(why);
            return LongLayoutChoice::Refused;
        }
        const BatchRecord& record = layout[static_cast<size_t>(made.record)];
        const double board = ComputedBoard(session, record, fixture);
        const std::string sentence = LayoutBoardSentence(session, board, fixture);
        if (ask == Ask::Offer
            && !op.askYesNo(CFormat("Layout %d, stringer %d (%s): %c%s\nCut it in two settings of its board? The Run "
                                    "writes setting 1 now; the next Run writes setting 2, after the board is slid.",
                                    layoutIndex + 1, made.record + 1, record.job.c_str(),
                                    std::tolower(static_cast<unsigned char>(sentence[0])), sentence.c_str() + 1)))
            return LongLayoutChoice::OneSetting;
        // Each setting is planned and proven on the two-head controller's own program;
        // another controller's translation of each setting is not made.
        if (!RunsWriteNative(session)) {
            op.message(sentence + "\nTwo settings are written for the two-head controller's own programs only (shop.ini "
                                  "CONTROLLER): nothing is written.");
            return LongLayoutChoice::Refused;
        }
        LayoutSettings planned = PlanLayoutSettings(session, layout, layoutIndex, fixture, made, board);
        const bool ok = planned.ok();
        if (!ok && ask != Ask::PlanOnly)
            op.message(sentence + "\n" + planned.settings.refusal);
        m_planned = std::move(planned);
        return ok && ask != Ask::PlanOnly ? LongLayoutChoice::TwoSettings : LongLayoutChoice::Refused;
    };
}

std::string BatchSettingsFlow::nextLine(int layoutIndex) const
{
    if (!awaitsSetting2() || m_plan->layoutIndex != layoutIndex)
        return {};
    return Setting2Line(CFormat("Setting 2 of 2 of layout %d", layoutIndex + 1), m_plan->settings.plan.instruction);
}

std::optional<BatchSettingsFlow::Staged> BatchSettingsFlow::stage(PageSession& session, Operator& op,
                                                                  const std::vector<BatchRecord>& layout, int setting,
                                                                  int fixture, FileCommit& commit, std::string& status)
{
    // Setting 2 is cut on the board setting 1 cut: from the same program, or not at all.
    if (setting == 2 && !m_planned && !unchanged(session, layout, fixture)) {
        const std::string text = CFormat(
            "Layout %d has changed since its setting 1 was written (its stringers, the fixture or the settings): "
            "setting 2 would not fit the board setting 1 cut. Nothing is written; the next Run starts the layout "
            "again from setting 1.",
            layoutIndex() + 1);
        restart();
        op.message(text);
        status = "Nothing written: " + text;
        return std::nullopt;
    }
    if (!m_planned && !m_plan)
        return std::nullopt;
    const LayoutSettings& plan = m_planned ? *m_planned : *m_plan;
    const std::optional<fs::path> output = ChooseProgramFile(session, op);
    if (!output) {
        // The save dialog was cancelled: the setting waiting is the next one still.
        if (setting == 1 || m_planned)
            restart();
        return std::nullopt;
    }
    Staged staged{*output, plan.stringers, plan.boards, 0, plan.settings.plan.instruction};
    if (session.setup.printLabels != 0) {
        if (!commit.stage(LabelFilePath(session), WithCrLf(LayoutSettingLabels(layout, setting, plan.settings.plan.slide)))) {
            op.message(BatchFileMessage(session, commit.problem()));
            return std::nullopt;
        }
        // A pair's labels twice, one for each board.
        staged.labelCopies = layout[static_cast<size_t>(plan.record)].stringerType == kBoth ? 2 : 1;
    }
    if (!commit.stage(*output, plan.settings.plan.programs[setting - 1])) {
        op.message(BatchFileMessage(session, commit.problem()));
        return std::nullopt;
    }
    // The check under the preview is the setting's, not the one-setting program's,
    // which is never cut.
    session.check = plan.settings.checks[setting - 1];
    session.simulation.reset();
    return staged;
}

void BatchSettingsFlow::written(int setting)
{
    if (m_planned) {
        m_plan = std::move(m_planned);
        m_planned.reset();
    }
    m_written = setting;
    m_last = m_plan;
    m_lastSetting = setting;
    if (setting == 2)
        restart();
}

void BatchSettingsFlow::restart()
{
    m_plan.reset();
    m_planned.reset();
    m_written = 0;
}

bool BatchSettingsFlow::unchanged(PageSession& session, const std::vector<BatchRecord>& layout, int fixture) const
{
    if (!m_plan)
        return false;
    const std::optional<std::string> program = LayoutProgramText(session, layout, fixture);
    return program && *program == m_plan->program;
}

} // namespace torvelix
