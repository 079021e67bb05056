#include "pages/MiterRisePageController.h"

#include "shared/PageSession.h"
#include "stringers/StairDesigns.h"
#include "shared/FieldChecks.h"
#include "pages/FixtureShift.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "util/CText.h"
#include "util/InchText.h"

namespace torvelix {

namespace fs = std::filesystem;

MiterRisePageController::MiterRisePageController(PageSession& session, Operator& op)
    : StairPageController(session, op, session.pages.miterRise, kMiterRisePage)
{
}

// ---------------------------------------------------------------------------- framework

void MiterRisePageController::FillControls()
{
    StairPageController::FillControls();
    FieldState& width = m_fields[FieldId::FixedTopWidth];
    width.enabled = m_job.topCut == kMiterTopCut;
    if (width.enabled)
        width.text = CFormat("%.3f", static_cast<double>(m_session.stringer.topCutWidth));
    m_fields.setText(FieldId::StringersToCut, CFormat("%d", m_session.pages.stringersToCut));
}

bool MiterRisePageController::zeroRefused() const
{
    return m_session.pages.editCheck;
}

bool MiterRisePageController::readAfterChecks()
{
    if (!readFixedTopWidth())
        return false;
    readStringersQuietly();
    return true;
}

bool MiterRisePageController::readFixedTopWidth()
{
    FieldState& width = m_fields[FieldId::FixedTopWidth];
    float& remembered = m_session.stringer.topCutWidth;
    width.enabled = m_job.topCut == kMiterTopCut;
    if (!width.enabled)
        return true; // the remembered width stays as it was
    if (width.text.empty())
        width.text = CFormat("%.3f", static_cast<double>(remembered));
    const std::string label = fieldLabel(FieldId::FixedTopWidth);
    const std::optional<double> value = ReadInchesText(width.text);
    if (!value)
        return refusePositive(FieldId::FixedTopWidth, InchTextMessage(label));
    if (*value < 0.0)
        return refusePositive(FieldId::FixedTopWidth, CFormat(kMustBePositiveMessage, label.c_str()));
    if (refuseOutOfRange(FieldId::FixedTopWidth, label.c_str(), *value))
        return false;
    remembered = ToFloat(*value);
    markValid(FieldId::FixedTopWidth);
    return true;
}

bool MiterRisePageController::validateAsRecompute()
{
    m_session.pages.editCheck = true;
    if (!ReadAndValidate())
        return false; // the flag stays set
    m_session.pages.editCheck = false;
    return true;
}

void MiterRisePageController::Recompute()
{
    m_session.check.reset();
    m_session.simulation.reset();
    if (!validateAsRecompute())
        return;
    // Without a material and a fixture there is nothing to cut.
    if (!MiterRiseJobIsComplete(m_session.stringer, m_job)) {
        m_fields.setText(FieldId::MaterialLength, "");
        return;
    }
    if (previewHeld())
        return;
    // The program as the Run writes it: the stringer placed first.
    PlaceMiterRiseStringer(m_session, m_job, {.fixtureY = fixtureY()});
    generateProgramToCheck();
    // The miter cut reuses the placement of the stringer run before it: the first pair
    // places the stringer, the second draws both where they belong. Only the second
    // stays in the drawing.
    for (int pair = 0; pair < 2; ++pair) {
        BeginPreview(m_session);
        if (!generateFramed(std::nullopt) && previewRefused())
            return;
    }
    checkAndCutProgram();
    showMaterialLength();
    OfferLengthAsShiftDistance(m_fields[FieldId::ShiftDistance].text, materialLengthText());
    keepNextProgram();
}

std::optional<float> MiterRisePageController::fixtureY() const
{
    return PageFixtureY(m_session.pages.miterFixtureY, m_session.stringer, m_job.fixture);
}

bool MiterRisePageController::generate(const std::optional<fs::path>& file)
{
    // The miter line of stringer.ini carries the miter rise miter bit from here on.
    m_session.stringer.bits.miterRadius = m_session.stringer.miterRisePage.routerRadius;
    const GeneratorRun run{.file = file, .pageRun = true, .fixtureY = fixtureY()};
    const bool cut = bool(GenerateMiterCut(m_session, m_job, run));
    const bool stringer = bool(GenerateMiterRiseStringer(m_session, m_job, run));
    return cut && stringer;
}

// ------------------------------------------------------------------------------- events

void MiterRisePageController::activate()
{
    // The recompute clears the preview itself.
    m_session.writer.maxY = 0.0f;
    followShownJob();
    FillControls();
    ReadLengths();
    m_session.setup.lastPage = kMiterRisePage;
}

bool MiterRisePageController::leave()
{
    return ReadAndValidate();
}

void MiterRisePageController::listChanged(FieldId id)
{
    // The fixed top width takes input exactly while the top cut is "CUT", also when no
    // recompute follows (a job without all its lengths yet).
    if (id == FieldId::TopCut)
        m_fields[FieldId::FixedTopWidth].enabled = m_fields.selection(FieldId::TopCut) == kMiterTopCut;
    ReadSelections();
}

bool MiterRisePageController::run()
{
    // The Run validates as a recompute does: a job without rises, rise or run is refused
    // with the field's own message before anything is written.
    if (!validateAsRecompute() || !checkRunnable())
        return false;
    PlaceMiterRiseStringer(m_session, m_job, {.fixtureY = fixtureY()});
    if (!confirmCheck())
        return false;
    const std::optional<fs::path> output = chooseOutput();
    if (!output)
        return false; // the save dialog was cancelled
    // The program written is the one checked (and, for another controller, its proven
    // translation).
    if (!writeCheckedProgram(*output)) {
        reportUnwritable(*output);
        return false;
    }
    showMaterialLength();
    AddLengthToShiftDistance(m_fields[FieldId::ShiftDistance].text, materialLengthText());
    if (!ReadAndValidate())
        return false;
    // Added to the drawing of the last recompute (a program generated for the Run moved
    // the writer; the recompute's own text left it as the recompute did).
    if (!reusedProgram())
        generateFramed(std::nullopt);
    showMaterialLength();
    m_fields.setText(FieldId::ShiftDistance, materialLengthText());
    return finishRun();
}

void MiterRisePageController::buttonClicked(PageButton button)
{
    const int fixture = m_fields.selection(FieldId::Fixture);
    std::vector<float>& positions = m_session.pages.miterFixtureY;
    switch (button) {
    case PageButton::ShiftStringer:
        ShiftFixtureY(positions, m_session.stringer, fixture, m_fields.text(FieldId::ShiftDistance));
        ReadLengths();
        break;
    case PageButton::ClearYPosition:
        ClearFixtureY(positions, m_session.stringer, fixture, m_fields[FieldId::ShiftDistance].text);
        ReadLengths();
        break;
    case PageButton::ReturnStringer:
        returnStringer();
        break;
    }
}

bool MiterRisePageController::showsButton(PageButton button) const
{
    return button != PageButton::ReturnStringer || m_job.fromBatch;
}

std::optional<StairDesign> MiterRisePageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::MiterRise, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
