// The program a stringer page's Run writes next: kept by each recompute with what it was
// made from, and for a stringer longer than the table cut in two settings, the setting
// the Run writes next in its place (planned, checked, cut into the boards and shown).

#include "pages/StairPageController.h"

#include "shared/JobList.h"
#include "shared/PageCheck.h"
#include "shared/PageSession.h"
#include "shared/PageStock.h"
#include "shared/ProgramToolpath.h"
#include "util/CText.h"

#include <utility>

namespace torvelix {

namespace {

void moveRegion(SimRegion& region, double dy)
{
    for (SimRing& ring : region)
        for (SimPoint& point : ring)
            point.y += dy;
}

// A simulation's boards and stringers moved dy along the table (the pins stay).
SimulationResult MovedAlongTable(SimulationResult result, double dy)
{
    for (FinishedBoard& board : result.boards) {
        board.stock.y += dy;
        for (DepthRegion& depth : board.depths)
            moveRegion(depth.region, dy);
        moveRegion(board.through, dy);
    }
    for (FinishedStringer& stringer : result.stringers)
        moveRegion(stringer.outline, dy);
    for (CheckFinding& finding : result.findings) {
        finding.move.fromY += dy;
        finding.move.toY += dy;
    }
    return result;
}

constexpr const char* kBoardSentenceStart = "This stringer needs ";

} // namespace

std::string StairPageController::boardOffer() const
{
    return m_boardSentence.empty() ? std::string() : m_boardSentence + " It can be cut in two settings.";
}

void StairPageController::keepNextProgram()
{
    // The one program's check, before a setting's takes its place: what the board needs.
    const std::optional<CheckResult>& check = m_session.check;
    m_boardSentence = check && check->summary.rfind(kBoardSentenceStart, 0) == 0 ? check->summary : std::string();
    m_next.reset();
    if (!m_checkedProgram)
        return;
    ProgramInputs inputs = CurrentProgramInputs(m_session, m_fields, description(), m_job);
    const double board = static_cast<double>(m_session.writer.maxY);
    // Once setting 1 is written, setting 2 comes from the plan setting 1 was cut by, as
    // long as the stringer is the same (a page visited, a setting no program reads): a
    // job whose program changed starts again from setting 1. Before that, any change
    // plans afresh.
    const bool underWay = m_settingNext != 1;
    const bool sameStringer = m_settingsSource == *m_checkedProgram && m_settingsBoard == board;
    if (m_settingsPlan && (underWay ? !sameStringer : !(m_settingsInputs == inputs))) {
        m_settingsPlan.reset();
        m_settingNext = 1;
        m_lastWritten = 0;
    }
    if (m_wholeStringer || !m_settingsChosen || m_boardSentence.empty()) {
        m_next = NextProgram{std::move(inputs), *m_checkedProgram, 0};
        return;
    }
    // The boards where the preview of the whole stringer lays them: setting 1 cuts them
    // there, setting 2 after the slide.
    m_firstOutlines = RecordedOutlines(m_session.recorder);
    m_firstStock = PageStock(m_session, m_session.recorder, m_job.material, m_job.fixture);
    if (!m_settingsPlan) {
        m_settingsPlan = PlanPageSettings(m_session, *m_checkedProgram, board, m_firstStock, stairDesign(), &m_job);
        m_settingsInputs = inputs;
        m_settingsSource = *m_checkedProgram;
        m_settingsBoard = board;
    }
    if (!m_settingsPlan->plan.needed) {
        m_next = NextProgram{std::move(inputs), *m_checkedProgram, 0};
        return;
    }
    // Refused: no setting to write (the Run says why); the one program's check stands.
    if (!m_settingsPlan->ok())
        return;
    showSetting(std::move(inputs));
}

void StairPageController::showSetting(ProgramInputs inputs)
{
    const PageSettings& plan = *m_settingsPlan;
    // Both written: the next Run (asked) writes setting 1 again.
    const int setting = m_settingNext == 2 ? 2 : 1;
    const std::string& text = plan.plan.programs[setting - 1];
    const double slide = setting == 2 ? -plan.plan.slide : 0.0;
    const CheckedProgram checked = CheckProgramMoves(text, SessionCheckShop(m_session));
    if (setting == 1) {
        // Setting 1 cut into the boards where they lie first.
        m_session.simulation.reset();
        if (!m_firstStock.boards.empty())
            m_session.simulation = SimulateCut(checked, m_firstStock);
        m_session.check = m_session.simulation ? WithSimulation(checked.check, *m_session.simulation) : checked.check;
    } else {
        // Setting 2 finishes the boards: as the cut simulation's proof leaves them, where
        // they lie after the slide, their stair measured.
        m_session.check = checked.check;
        m_session.simulation.reset();
        if (plan.proof) {
            m_session.simulation = MovedAlongTable(plan.proof->twoSettings, slide);
            m_session.simulation->stair = plan.stair;
        }
    }
    m_session.check->program = CFormat("Setting %d of 2", setting);
    // The Toolpath view: this setting's moves over the boards where they lie for it.
    BeginPreview(m_session);
    RecordToolpath(m_session.recorder, m_firstOutlines, slide, checked.moves);
    ShowPreview(m_session);
    ShowChecked(m_session);
    m_next = NextProgram{std::move(inputs), text, setting};
}

bool StairPageController::takeProgramForRun()
{
    m_reusedProgram = m_next && m_next->setting == 0
                   && m_next->inputs == CurrentProgramInputs(m_session, m_fields, description(), m_job);
    if (m_reusedProgram)
        m_checkedProgram = m_next->text;
    else
        generateProgramToCheck();
    return m_reusedProgram;
}

void StairPageController::recomputeWholeStringer()
{
    m_wholeStringer = true;
    Recompute();
    m_wholeStringer = false;
}

bool StairPageController::runSetting()
{
    if (m_session.readOnly) {
        m_operator.message(kReadOnlyRunMessage);
        return false;
    }
    if (!checkRunnable())
        return false;
    if (m_settingNext == 3) {
        if (!m_operator.askYesNo("Both settings of this stringer are written. Cut it again, from setting 1?"))
            return false;
        m_settingNext = 1;
    }
    // The setting the last recompute checked, while the job is the one it was made for;
    // else the job is recomputed (a changed job starts again from setting 1).
    ProgramInputs inputs = CurrentProgramInputs(m_session, m_fields, description(), m_job);
    if (!m_next || m_next->setting != m_settingNext || !(m_next->inputs == inputs))
        Recompute();
    if (!m_next || m_next->setting != m_settingNext) {
        if (m_next && m_next->setting == 0)
            m_operator.message("This stringer fits the table: it is cut in one setting.");
        else if (m_settingsPlan && !m_settingsPlan->ok())
            m_operator.message(m_settingsPlan->boardSentence + "\n" + m_settingsPlan->refusal);
        else if (!m_checkedProgram && !m_invalid)
            m_operator.message(m_session.writer.refusal().empty() ? std::string(kUncheckedProgramMessage)
                                                                  : m_session.writer.refusal());
        return false;
    }
    if (!WriteSettingProgram(m_session, m_operator, m_job, m_next->text))
        return false;
    m_lastWritten = m_settingNext;
    m_settingNext = m_settingNext == 1 ? 2 : 3;
    // In view: the program the next Run writes.
    showSetting(std::move(m_next->inputs));
    return true;
}

} // namespace torvelix
