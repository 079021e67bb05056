#include "pages/StairPageController.h"

#include "Session.h"
#include "pages/FieldChecks.h"
#include "pages/JobList.h"
#include "pages/PageCheck.h"
#include "pages/PageStairMeasure.h"
#include "pages/PageStock.h"
#include "util/CText.h"
#include "util/FileCommit.h"
#include "util/InchText.h"
#include "util/TextFile.h"

#include <cstdio>
#include <type_traits>
#include <utility>

namespace torvelix {

namespace fs = std::filesystem;

StairPageController::StairPageController(Session& session, Operator& op, StairJob& job, int pageIndex)
    : m_session(session)
    , m_operator(op)
    , m_job(job)
    , m_pageIndex(pageIndex)
{
}

StairPageController::~StairPageController() = default;

// ------------------------------------------------------------------------ field access

int* StairPageController::integerTarget(FieldId id)
{
    switch (id) {
    case FieldId::StringerType: return &m_job.stringerType;
    case FieldId::Material: return &m_job.material;
    case FieldId::Fixture: return &m_job.fixture;
    case FieldId::Rises: return &m_job.rises;
    case FieldId::TopCut: return &m_job.topCut;
    case FieldId::BottomCut: return &m_job.bottomCut;
    case FieldId::StringersToCut: return &m_session.pages.stringersToCut;
    default: return nullptr;
    }
}

float* StairPageController::realTarget(FieldId id)
{
    switch (id) {
    case FieldId::RiseHeight: return &m_job.riseHeight;
    case FieldId::RoughCut: return &m_job.run;
    case FieldId::TopExtra: return &m_job.topExtra;
    case FieldId::TopAllowance: return &m_job.topAllowance;
    case FieldId::BottomExtra: return &m_job.bottomExtra;
    case FieldId::BottomAllowance: return &m_job.bottomAllowance;
    default: return nullptr;
    }
}

void StairPageController::markInvalid(FieldId id, std::string message)
{
    m_invalid = FieldProblem{id, std::move(message)};
    m_lengthNote.clear();
    // No figure and no drawing of a job that is not the one the fields show.
    m_fields.setText(FieldId::MaterialLength, "");
    m_session.check.reset();
    m_session.simulation.reset();
    BeginPreview(m_session);
    ShowPreview(m_session);
}

void StairPageController::markValid(FieldId id)
{
    if (m_invalid && m_invalid->id == id)
        m_invalid.reset();
}

bool StairPageController::refuseOutOfRange(FieldId id, const char* label, double value)
{
    std::string problem = FieldRangeProblem(id, label, value);
    if (problem.empty())
        return false;
    m_operator.message(problem);
    m_operator.focusField(id);
    markInvalid(id, std::move(problem));
    return true;
}

void StairPageController::refuseUnreadable(FieldId id, std::string message)
{
    // The text stays for the operator to mend and the job keeps the field's last valid
    // value: nothing is computed, cut or saved from a 0 the text never said.
    m_operator.message(message);
    m_operator.focusField(id);
    markInvalid(id, std::move(message));
}

bool StairPageController::ReadIntegerField(FieldId id, const char* label, bool isSigned, int& target)
{
    const std::string& text = m_fields.text(id);
    if (CheckNumberText(text, isSigned)) {
        // Held against the range as a real: a count past the integer range is refused, not
        // cut short to one that fits.
        if (refuseOutOfRange(id, label, cAtof(text.c_str())))
            return false;
        target = cAtoi(text.c_str());
        markValid(id);
        return true;
    }
    refuseUnreadable(id, cformat(isSigned ? kNumberMessage : kPositiveNumberMessage, label));
    return false;
}

bool StairPageController::ReadRealField(FieldId id, const char* label, bool isSigned, float& target)
{
    // Every real of a page is a length: inches as decimals or fractions.
    const std::optional<double> value = ReadInchesText(m_fields.text(id));
    if (!value) {
        refuseUnreadable(id, InchTextMessage(label));
        return false;
    }
    if (!isSigned && *value < 0.0) {
        refuseUnreadable(id, cformat(kPositiveNumberMessage, label));
        return false;
    }
    if (refuseOutOfRange(id, label, *value))
        return false;
    target = toFloat(*value);
    markValid(id);
    return true;
}

std::string StairPageController::fieldLabel(FieldId id) const
{
    for (const PageFieldSpec& spec : validationOrder()) {
        if (spec.id == id)
            return spec.label;
    }
    // The fields outside a page's validation order.
    switch (id) {
    case FieldId::OffsetAmount: return "Offset Amount";
    case FieldId::ShimAmount: return "Shim Amount";
    case FieldId::FixedTopWidth: return "Fixed Length for top run";
    case FieldId::ShiftDistance: return "Distance to Shift";
    case FieldId::TopExtra: return "Top Extra Material";
    case FieldId::BottomExtra: return "Bottom Extra Material";
    case FieldId::StringersToCut: return "Stringers to Cut";
    default: return "The value";
    }
}

// --------------------------------------------------------------------------- framework

void StairPageController::fillSettingsLists()
{
    const StringerSettings& settings = m_session.stringer;
    std::vector<std::string> names;
    for (const Material& material : settings.materials)
        names.push_back(material.name);
    m_fields.setItems(FieldId::Material, names);
    m_fields.select(FieldId::Material, m_job.material);
    names.clear();
    for (const Fixture& fixture : settings.fixtures)
        names.push_back(fixture.name);
    m_fields.setItems(FieldId::Fixture, names);
    m_fields.select(FieldId::Fixture, m_job.fixture);
}

void StairPageController::FillControls()
{
    m_fields.setItems(FieldId::StringerType, {"BOTH", "LEFT", "RIGHT"});
    fillSettingsLists();
    fillOwnLists();

    for (const PageFieldSpec& spec : validationOrder()) {
        if (spec.id == FieldId::StringersToCut)
            continue; // keeps what was typed
        if (spec.kind == PageFieldSpec::Kind::List) {
            if (const int* value = integerTarget(spec.id))
                m_fields.select(spec.id, *value);
        } else if (spec.kind == PageFieldSpec::Kind::Integer) {
            if (const int* value = integerTarget(spec.id))
                m_fields.setText(spec.id, cformat("%d", *value));
        } else if (const float* value = realTarget(spec.id)) {
            m_fields.setText(spec.id, ExactInchText(*value));
        }
    }
    m_fields.setText(FieldId::MaterialLength, "");
    m_fields.setText(FieldId::ConfigurationFile, m_job.configurationFile);
}

bool StairPageController::ReadAndValidate()
{
    for (const PageFieldSpec& spec : validationOrder()) {
        switch (spec.kind) {
        case PageFieldSpec::Kind::List:
            if (int* target = integerTarget(spec.id))
                *target = m_fields.selection(spec.id);
            if (spec.id == FieldId::StringerType)
                m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
            break;
        case PageFieldSpec::Kind::Integer:
            if (int* target = integerTarget(spec.id);
                target && !ReadIntegerField(spec.id, spec.label, spec.isSigned, *target))
                return false;
            break;
        case PageFieldSpec::Kind::Real:
            if (float* target = realTarget(spec.id);
                target && !ReadRealField(spec.id, spec.label, spec.isSigned, *target))
                return false;
            break;
        }
    }
    return true;
}

void StairPageController::ReadSelections()
{
    m_job.stringerType = m_fields.selection(FieldId::StringerType);
    m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
    m_job.material = m_fields.selection(FieldId::Material);
    m_job.fixture = m_fields.selection(FieldId::Fixture);
    ReadLengths();
}

StairPageController::QuietLengths StairPageController::readLengthsQuietly()
{
    // Quietly: a text that is not a positive number counts as 0 and gives no message. A
    // number beyond its field's range leaves the job as it was; the recompute it asks
    // for refuses it with the field's message.
    bool outOfRange = false;
    bool unreadable = false;
    auto quiet = [this, &outOfRange, &unreadable](FieldId id, auto& target) {
        constexpr bool isCount = std::is_same_v<std::remove_reference_t<decltype(target)>, int>;
        const std::string& text = m_fields.text(id);
        const std::optional<double> read =
            isCount ? (CheckNumberText(text, false) ? std::optional<double>(cAtof(text.c_str())) : std::nullopt)
                    : ReadInchesText(text);
        if (!read || *read < 0.0) {
            // No message box on every keystroke: the page is invalid, the message waits
            // beside the field, and the job keeps its last valid value.
            const std::string label = fieldLabel(id);
            markInvalid(id, !read && !isCount ? InchTextMessage(label) : cformat(kPositiveNumberMessage, label.c_str()));
            unreadable = true;
            return;
        }
        const double value = *read;
        if (!FieldRangeProblem(id, "", value).empty()) {
            outOfRange = true;
            return;
        }
        markValid(id);
        if constexpr (isCount)
            target = cAtoi(text.c_str());
        else
            target = toFloat(value);
    };
    quiet(FieldId::Rises, m_job.rises);
    quiet(FieldId::RiseHeight, m_job.riseHeight);
    quiet(FieldId::RoughCut, m_job.run);
    return {outOfRange, unreadable};
}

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

namespace {

bool indexIn(int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace

void StairPageController::Recompute()
{
    m_session.check.reset();
    m_session.simulation.reset();
    if (!ReadAndValidate())
        return;
    // Without a material and a fixture there is nothing to cut: the generators are not
    // handed an index that names no entry.
    if (!indexIn(m_job.material, m_session.stringer.materials.size())
        || !indexIn(m_job.fixture, m_session.stringer.fixtures.size())
        || !indexIn(m_job.stringerType, 3)) {
        m_fields.setText(FieldId::MaterialLength, "");
        return;
    }
    if (m_previewHeld)
        return;
    generateProgramToCheck();
    if (!generateFramed(std::nullopt) && previewRefused())
        return;
    checkAndCutProgram();
    showMaterialLength();
}

void StairPageController::noteUnchangedLength()
{
    std::string inputs;
    for (const PageFieldSpec& spec : validationOrder())
        inputs += m_fields.text(spec.id) + '\x1f' + std::to_string(m_fields.selection(spec.id)) + '\x1e';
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
    // The program as the Run writes it, generated into memory again and checked: the
    // check shown may be another page's or the batch's, and a field, a setting or the
    // placement may have changed since the last recompute.
    generateProgramToCheck();
    // A program that could not be made for its check is never written unchecked. The
    // writer's own refusal (a number it will not write) is told by the Run's write;
    // anything else ends the Run here.
    if (!m_checkedProgram && m_session.writer.refusal().empty()) {
        m_operator.message(kUncheckedProgramMessage);
        return false;
    }
    checkAndCutProgram();
    m_refusedByCheck = m_session.check && !ConfirmCheckedProgram(m_operator, *m_session.check);
    return !m_refusedByCheck;
}

void StairPageController::showMaterialLength()
{
    m_fields.setText(FieldId::MaterialLength,
                     cformat("%.3f", static_cast<double>(m_session.writer.maxY)));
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

void StairPageController::editLeft(FieldId)
{
    ReadLengths();
}

bool RunSetupBehindPassword(Session& session, Operator& op)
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
    } else if (!indexIn(m_job.stringerType, 3)) {
        missing = "Select a stringer type first.";
        list = FieldId::StringerType;
    } else if (!indexIn(m_job.material, settings.materials.size())) {
        missing = "Select a material first.";
    } else if (!indexIn(m_job.fixture, settings.fixtures.size())) {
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
            m_operator.message(cformat(kPositiveNumberMessage, length.label));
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
    if (!output || m_session.setup.autorunPath.empty())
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
    if (m_session.batch.returnStringer && m_session.batch.returnStringer(m_operator, m_job, m_session.writer.maxY)) {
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

bool StairPageController::run()
{
    if (!checkRunnable() || !confirmCheck())
        return false;
    const std::optional<fs::path> output = chooseOutput();
    if (!output)
        return false; // the save dialog was cancelled
    if (!writeCheckedProgram(*output)) {
        reportUnwritable(*output);
        return false;
    }
    showMaterialLength();
    if (!ReadAndValidate())
        return false;
    generateFramed(std::nullopt);
    return finishRun();
}

} // namespace torvelix
