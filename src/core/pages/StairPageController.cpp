#include "pages/StairPageController.h"

#include "shared/ControllerRun.h"
#include "shared/FieldChecks.h"
#include "shared/JobList.h"
#include "shared/PageCheck.h"
#include "shared/PageSession.h"
#include "shared/PageStairMeasure.h"
#include "shared/PageStock.h"
#include "util/CText.h"
#include "util/FileCommit.h"
#include "util/IndexIn.h"
#include "util/TextFile.h"

#include <cstdio>
#include <utility>

namespace torvelix {

namespace fs = std::filesystem;

StairPageController::StairPageController(PageSession& session, Operator& op, StairJob& job, int pageIndex)
    : m_session(session)
    , m_operator(op)
    , m_job(job)
    , m_pageIndex(pageIndex)
    , m_page(DescribePage(pageIndex))
{
}

StairPageController::~StairPageController() = default;

void StairPageController::ReadLengths()
{
    const QuietLengths read = readLengthsQuietly();
    if (read.unreadable)
        return; // nothing is computed from text that does not read
    if (read.outOfRange || (m_job.rises > 0 && m_job.riseHeight > 0.0f && m_job.run > 0.0f))
        Recompute();
    else
        clearFigures();
}

void StairPageController::clearFigures()
{
    // Rises, rise or run at 0 (an emptied field): no stringer is computed, and nothing
    // of the last one stands for the fields as they are now.
    m_fields.setText(FieldId::MaterialLength, "");
    m_lengthNote.clear();
    m_session.check.reset();
    BeginPreview(m_session);
    ShowPreview(m_session);
}

void StairPageController::Recompute()
{
    m_session.check.reset();
    m_session.simulation.reset();
    if (!ReadAndValidate())
        return;
    // Without a material and a fixture there is nothing to cut: the generators are not
    // handed an index that names no entry.
    if (!IndexIn(m_job.material, m_session.stringer.materials.size())
        || !IndexIn(m_job.fixture, m_session.stringer.fixtures.size())
        || !IndexIn(m_job.stringerType, 3)) {
        m_fields.setText(FieldId::MaterialLength, "");
        return;
    }
    if (m_previewHeld || !recomputeProgram())
        return;
    keepNextProgram();
}

bool StairPageController::recomputeProgram()
{
    generateProgramToCheck();
    if (!generateFramed(std::nullopt) && previewRefused())
        return false;
    checkAndCutProgram();
    showMaterialLength();
    return true;
}

void StairPageController::noteUnchangedLength()
{
    std::string inputs;
    for (FieldId id : m_page.checks)
        inputs += m_fields.text(id) + '\x1f' + std::to_string(m_fields.selection(id)) + '\x1e';
    if (inputs == m_lastInputs)
        return; // nothing changed: the note stands as it was
    const std::string& length = materialLengthText();
    // The stringer is slid up its pitch until its reference points clear the pins by
    // the safe distance: over a range of rises and runs a pin then fixes where its top
    // lands, and so the board it needs.
    const bool pinsSetIt = !m_lastLength.empty() && length == m_lastLength && m_session.writer.pinSlide > 0.0;
    m_lengthNote = pinsSetIt ? "Length unchanged: the stringer slides up the table to clear a fixture pin, and the "
                               "pin's clearance sets its length."
                             : std::string();
    m_lastInputs = std::move(inputs);
    m_lastLength = length;
}

void StairPageController::generateProgramToCheck()
{
    m_checkedProgram = GenerateIntoMemory(m_session.writer, [this](const fs::path& file) { return generateFramed(file); });
    if (!m_checkedProgram) {
        m_session.check.reset();
        m_session.simulation.reset();
    }
}

void StairPageController::noteBoardTooLong()
{
    if (!m_session.check)
        return;
    CheckResult& check = *m_session.check;
    // The board the stringer needs against the table it starts on: where the stringer
    // starts (a shifted start on the Box and Miter Rise pages) to the table's far end.
    const std::vector<Fixture>& fixtures = m_session.stringer.fixtures;
    if (m_job.fixture >= 0 && static_cast<size_t>(m_job.fixture) < fixtures.size()) {
        double start = fixtures[static_cast<size_t>(m_job.fixture)].y;
        if (m_pageIndex == kBoxPage || m_pageIndex == kMiterRisePage)
            start = FixtureYPosition(m_pageIndex == kBoxPage ? m_session.pages.boxFixtureY
                                                             : m_session.pages.miterFixtureY,
                                     m_session.stringer, m_job.fixture);
        check.summary = BoardTooLongSentence(m_session, check, m_session.writer.maxY, start);
    }
}

void StairPageController::checkAndCutProgram()
{
    // One play of the program: the check's findings and the cut into the boards the
    // preview outlines (the check alone where it outlines none).
    if (m_checkedProgram) {
        SimulateSessionProgram(m_session, *m_checkedProgram,
                               PageStock(m_session, m_session.recorder, m_job.material, m_job.fixture));
        noteBoardTooLong();
    }
    // The stair measured on the finished board, then the window told.
    MeasureSessionStair(m_session, stairDesign(), m_job);
    ShowChecked(m_session);
}

bool StairPageController::writeCheckedProgram(const fs::path& file)
{
    // The generators write the same text whatever file they write: the program checked
    // is the program cut.
    if (const std::optional<std::string> program = std::exchange(m_checkedProgram, std::nullopt))
        return WriteFileAtomically(file, *program);
    return generateFramed(file);
}

bool StairPageController::confirmCheck()
{
    // The program as the Run writes it, checked again: the check shown may be another
    // page's or the batch's. It is the last recompute's text while the fields, the
    // settings and the placement are those it was made from; else generated anew.
    takeProgramForRun();
    // A program that could not be made for its check is never written unchecked. The
    // writer's own refusal (a number it will not write) is told by the Run's write;
    // anything else ends the Run here.
    if (!m_checkedProgram && m_session.writer.refusal().empty()) {
        m_operator.message(kUncheckedProgramMessage);
        return false;
    }
    checkAndCutProgram();
    m_refusedByCheck = m_session.check && !ConfirmCheckedProgram(m_operator, *m_session.check);
    // For another controller the program written is its translation, proven on the
    // boards just cut.
    return !m_refusedByCheck &&
           (!m_checkedProgram || TranslateRunProgram(m_session, m_operator, *m_checkedProgram,
                                                     PageStock(m_session, m_session.recorder, m_job.material,
                                                               m_job.fixture)));
}

void StairPageController::showMaterialLength()
{
    m_fields.setText(FieldId::MaterialLength,
                     CFormat("%.3f", static_cast<double>(m_session.writer.maxY)));
    noteUnchangedLength();
}

bool StairPageController::generateFramed(const std::optional<fs::path>& file)
{
    GcodeWriter& writer = m_session.writer;
    writer.clearRefusal();
    // The program takes the old one's place only when every generator wrote its part.
    if (file)
        writer.beginFileGroup();
    // Every generator the page runs is a page run: its vacuum lines are written.
    bool written = generate(file);
    // A refused program is not committed: the old file stays, and nothing of the new one.
    if (file)
        written = writer.commitFileGroup(written) && written;
    if (writer.refusal().empty()) {
        if (!file)
            markValid(FieldId::MaterialLength);
        return written;
    }
    if (!file)
        markInvalid(FieldId::MaterialLength, writer.refusal());
    return false;
}

bool StairPageController::previewRefused() const
{
    return !m_session.writer.refusal().empty();
}

// ------------------------------------------------------------------------------ events

void StairPageController::activate()
{
    m_session.writer.maxY = 0.0f;
    FillControls();
    BeginPreview(m_session);
    ShowPreview(m_session);
    ReadLengths();
    m_session.setup.lastPage = m_pageIndex;
}

void StairPageController::followShownJob()
{
    std::optional<std::pair<int, int>> shown;
    if (m_job.fromBatch)
        shown = std::pair{m_job.batchLayout, m_job.batchRecord};
    if (shown == m_shownRecord)
        return;
    std::string& distance = m_fields[FieldId::ShiftDistance].text;
    if (!m_shownRecord)
        m_ownShiftDistance = distance;
    distance = shown ? "0" : m_ownShiftDistance;
    m_shownRecord = shown;
}

bool StairPageController::leave()
{
    onLeaving();
    m_operator.focusField(FieldId::Material);
    return ReadAndValidate();
}

void StairPageController::listChanged(FieldId)
{
    ReadSelections();
}

void StairPageController::editLeft(FieldId id)
{
    // A field the page has not (an option every page command takes) changes nothing.
    const PageRowDescription* row = FindRow(m_page, id);
    if (row && !row->quiet)
        ReadLengths();
}

bool RunSetupBehindPassword(PageSession& session, Operator& op)
{
    const MachineSetup& setup = session.setup;
    if (setup.usePassword != 0 && !setup.password.empty()) {
        switch (op.askPassword()) {
        case PasswordAnswer::Accepted:
            break;
        case PasswordAnswer::Refused:
            op.message("Incorrect Password.", Icon::Warning);
            return false;
        case PasswordAnswer::Cancelled:
            return false;
        }
    }
    op.runSetupDialog();
    return true;
}

void StairPageController::setup()
{
    if (RunSetupBehindPassword(m_session, m_operator))
        afterSetup();
}

void StairPageController::configure()
{
    m_operator.runConfigurationDialog();
    FillControls();
    ReadLengths();
    ReadSelections();
}

bool StairPageController::checkRunnable()
{
    if (!ReadAndValidate())
        return false;
    const StringerSettings& settings = m_session.stringer;
    const char* missing = nullptr;
    FieldId list = FieldId::Material;
    if (settings.materials.empty()) {
        missing = "Add a material in Setup first.";
    } else if (settings.fixtures.empty()) {
        missing = "Add a fixture in Setup first.";
        list = FieldId::Fixture;
    } else if (!IndexIn(m_job.stringerType, 3)) {
        missing = "Select a stringer type first.";
        list = FieldId::StringerType;
    } else if (!IndexIn(m_job.material, settings.materials.size())) {
        missing = "Select a material first.";
    } else if (!IndexIn(m_job.fixture, settings.fixtures.size())) {
        missing = "Select a fixture position first.";
        list = FieldId::Fixture;
    }
    if (missing) {
        m_operator.message(missing);
        m_operator.focusField(list);
        return false;
    }
    // A zero pitch cuts nothing sensible: every length of the stair must be above 0.
    struct Length {
        FieldId id;
        const char* label;
        bool zero;
    } lengths[] = {
        {FieldId::Rises, "Number of Rises", m_job.rises <= 0},
        {FieldId::RiseHeight, "Rise Height", !(m_job.riseHeight > 0.0f)},
        {FieldId::RoughCut, "Rough Cut (run)", !(m_job.run > 0.0f)},
    };
    for (const Length& length : lengths) {
        if (length.zero) {
            m_operator.message(CFormat(kPositiveNumberMessage, length.label));
            m_operator.focusField(length.id);
            return false;
        }
    }
    return true;
}

std::optional<fs::path> StairPageController::chooseOutput()
{
    m_runCommit.reset(); // a Run that ended half-way is undone
    if (m_session.readOnly) {
        m_operator.message(kReadOnlyRunMessage);
        return std::nullopt;
    }
    std::optional<fs::path> output = ChooseProgramFile(m_session, m_operator);
    // A program chosen in the save dialog is the Run's one file, put in place whole by
    // its writer: there is nothing to put in place with it.
    // The job list is the two-head controller's only.
    if (!output || m_session.setup.autorunPath.empty() || !RunsWriteNative(m_session))
        return output;
    // The job list is written aside before the program: a list that cannot be written,
    // or cannot name the program, stops the Run before anything is replaced.
    auto commit = std::make_unique<FileCommit>(m_session.startDirectory);
    commit->guard(*output);
    const std::optional<std::string> list = JobListText(m_session, m_job.stringersPerProgram);
    if (!list) {
        m_operator.message(JobListPathMessage(m_session));
        return std::nullopt;
    }
    if (!commit->stage(JobListPath(m_session), *list)) {
        m_operator.message(std::string(kJobListFailedMessage) + "\n" + FileProblemText(commit->problem()));
        return std::nullopt;
    }
    if (!commit->prepare()) {
        m_operator.message(CannotWriteMessage(commit->problem().file) + "\n" + FileProblemText(commit->problem()));
        return std::nullopt;
    }
    m_runCommit = std::move(commit);
    return output;
}

void StairPageController::returnStringer()
{
    if (!m_job.fromBatch || !ReadAndValidate())
        return;
    // The record keeps the length of the program the page's values give.
    Recompute();
    // The page then holds the operator's own job again: its fields show it, so that
    // leaving the page reads back the own job, not the record's values. The length just
    // handed back stays in view until the page is shown again.
    if (m_session.batchEdit.returnStringer && m_session.batchEdit.returnStringer(m_operator, m_job, m_session.writer.maxY)) {
        const std::string length = m_fields.text(FieldId::MaterialLength);
        FillControls();
        m_fields.setText(FieldId::MaterialLength, length);
    }
}

void StairPageController::reportUnwritable(const fs::path& file)
{
    // Nothing of the Run stays: an old program is back in its place, the job list unwritten.
    if (m_runCommit) {
        m_runCommit->rollback();
        m_runCommit.reset();
    }
    const std::string& refusal = m_session.writer.refusal();
    m_operator.message(refusal.empty() ? CannotWriteMessage(file) + "\n" + FileProblemText(file, WriteProblemOf(file))
                                       : refusal);
}

bool StairPageController::finishRun()
{
    // A program chosen in the save dialog is not the controller's: no job list names it.
    // The job list takes its place with the program; when it cannot, the old program
    // is put back.
    bool listed = true;
    if (m_runCommit) {
        if (!m_runCommit->commit()) {
            const CommitProblem& problem = m_runCommit->problem();
            const bool list = problem.file == JobListPath(m_session);
            m_operator.message((list ? std::string(kJobListFailedMessage) : CannotWriteMessage(problem.file)) + "\n" +
                               FileProblemText(problem) + "\nThe program was not put in place either.");
            listed = false;
        }
        m_runCommit.reset();
    }
    if (!listed)
        return false;
    showMaterialLength();
    if (m_session.setup.runAction == 0)
        m_operator.minimiseWindow();
    else
        m_operator.closeApplication();
    // The Run goes on to its end, but a job list the controller cannot find is a failed
    // Run: the command line says so with its exit status.
    return listed;
}

std::optional<std::string> StairPageController::programToPlan()
{
    if (!checkRunnable())
        return std::nullopt;
    generateProgramToCheck();
    if (!m_checkedProgram) {
        m_operator.message(m_session.writer.refusal().empty() ? std::string(kUncheckedProgramMessage)
                                                              : m_session.writer.refusal());
        return std::nullopt;
    }
    checkAndCutProgram();
    showMaterialLength();
    return std::exchange(m_checkedProgram, std::nullopt);
}

std::optional<fs::path> StairPageController::confirmAndWriteProgram()
{
    if (!confirmCheck())
        return std::nullopt;
    const std::optional<fs::path> output = chooseOutput();
    if (!output)
        return std::nullopt; // the save dialog was cancelled
    if (!writeCheckedProgram(*output)) {
        reportUnwritable(*output);
        return std::nullopt;
    }
    showMaterialLength();
    return output;
}

bool StairPageController::run()
{
    if (!checkRunnable() || !confirmAndWriteProgram())
        return false;
    if (!ReadAndValidate())
        return false;
    // The writer as the preview leaves it (a program generated for the Run moved it).
    if (!m_reusedProgram)
        generateFramed(std::nullopt);
    return finishRun();
}

} // namespace torvelix
