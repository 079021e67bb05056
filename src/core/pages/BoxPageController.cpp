#include "pages/BoxPageController.h"

#include "pages/FixtureShift.h"
#include "shared/FieldChecks.h"
#include "shared/PageSession.h"
#include "stringers/StairDesigns.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"
#include "util/IndexIn.h"

namespace torvelix {

namespace fs = std::filesystem;

BoxPageController::BoxPageController(PageSession& session, Operator& op)
    : StairPageController(session, op, session.pages.box, kBoxPage)
{
    // The offset and shim amounts belong to a bottom "OPEN" only: hidden until it is read.
    showAmounts(false);
}

void BoxPageController::showAmounts(bool shown)
{
    for (FieldId id : {FieldId::OffsetAmount, FieldId::ShimAmount}) {
        m_fields[id].visible = shown;
        m_fields[id].enabled = shown;
    }
}

void BoxPageController::fillAmounts()
{
    m_fields.setText(FieldId::ShimAmount, CFormat("%.3f", static_cast<double>(m_job.shimAmount)));
    m_fields.setText(FieldId::OffsetAmount, CFormat("%.3f", static_cast<double>(m_job.offsetAmount)));
}

// --------------------------------------------------------------------------- framework

void BoxPageController::FillControls()
{
    StairPageController::FillControls();
    // A remembered fixture that names no entry leaves the job without one.
    m_job.fixture = m_fields.selection(FieldId::Fixture);
    if (m_job.bottomCut == kBoxBottomOpen)
        fillAmounts();
    m_fields.setText(FieldId::StringersToCut, CFormat("%d", m_session.pages.stringersToCut));
}

bool BoxPageController::readAfterList(FieldId id)
{
    if (id != FieldId::BottomCut)
        return true;
    const bool open = m_job.bottomCut == kBoxBottomOpen;
    showAmounts(open);
    // Read without a message: an entry that is not a number counts as 0. A number beyond
    // the range of an amount is refused with its message.
    struct Amount {
        FieldId id;
        float& target;
    } amounts[] = {{FieldId::OffsetAmount, m_job.offsetAmount}, {FieldId::ShimAmount, m_job.shimAmount}};
    for (Amount& amount : amounts) {
        const std::optional<double> value = open ? ReadInchesText(m_fields.text(amount.id)) : 0.0;
        const bool number = value && *value >= 0.0;
        if (number && refuseOutOfRange(amount.id, fieldLabel(amount.id).c_str(), *value))
            return false;
        amount.target = number ? ToFloat(*value) : 0.0f;
    }
    return true;
}

void BoxPageController::ReadSelections()
{
    const int previousFixture = m_job.fixture;
    const int previousBottom = m_job.bottomCut;
    m_job.material = m_fields.selection(FieldId::Material);
    m_job.fixture = m_fields.selection(FieldId::Fixture);
    m_job.riserMaterial = m_fields.selection(FieldId::RiserMaterial);
    m_job.stringerType = m_fields.selection(FieldId::StringerType);
    m_job.bottomCut = m_fields.selection(FieldId::BottomCut);

    // Choosing one of the first three fixtures (left, right, both sides) puts the other
    // two back at their own Y: a shift along the board holds for one side only.
    const StringerSettings& settings = m_session.stringer;
    if (m_job.fixture != previousFixture && m_job.fixture >= 0 && m_job.fixture < 3) {
        for (int other = 0; other < 3; ++other) {
            if (other != m_job.fixture && IndexIn(other, settings.fixtures.size()))
                FixtureYPosition(m_session.pages.boxFixtureY, settings, other) =
                    settings.fixtures[static_cast<size_t>(other)].y;
        }
    }
    // The amounts are shown when "OPEN" is chosen; while it stays chosen they keep what
    // the operator typed, even before a recompute has read it.
    if (m_job.bottomCut == kBoxBottomOpen && previousBottom != kBoxBottomOpen)
        fillAmounts();
    m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
    ReadLengths();
}

bool BoxPageController::listsChosen() const
{
    const StringerSettings& settings = m_session.stringer;
    return IndexIn(m_job.material, settings.materials.size()) && IndexIn(m_job.fixture, settings.fixtures.size())
        && IndexIn(m_job.stringerType, 3) && IndexIn(m_job.riserMaterial, 2) && IndexIn(m_job.bottomCut, 6)
        && IndexIn(m_job.topCut, 5);
}

void BoxPageController::Recompute()
{
    m_session.check.reset();
    m_session.simulation.reset();
    if (!ReadAndValidate())
        return;
    // Without an entry in every list there is nothing to cut.
    if (!listsChosen()) {
        m_fields.setText(FieldId::MaterialLength, "");
        return;
    }
    if (previewHeld() || !recomputeProgram())
        return;
    OfferLengthAsShiftDistance(m_fields[FieldId::ShiftDistance].text, m_fields.text(FieldId::MaterialLength));
    keepNextProgram();
}

bool BoxPageController::generate(const std::optional<fs::path>& file)
{
    const GeneratorRun run{.file = file,
                           .pageRun = true,
                           .fixtureY = PageFixtureY(m_session.pages.boxFixtureY, m_session.stringer, m_job.fixture)};
    if (m_session.stringer.boxPage.cutType == kCutStep)
        return bool(GenerateBoxSingleStep(m_session, m_job, run));
    // The outline leaves its program file open for the cut-offs, which close it.
    const BoxOutlineProgram outline = GenerateBoxOutline(m_session, m_job, run);
    if (!outline && file)
        return false;
    GenerateBoxCutoffs(m_session, m_job, outline.cut, run);
    return !file || m_session.writer.lastFileRunOk();
}

// ------------------------------------------------------------------------------ events

void BoxPageController::activate()
{
    // Every fixture starts at its own Y again (up to the first without a name).
    const StringerSettings& settings = m_session.stringer;
    for (size_t i = 0; i < settings.fixtures.size() && !settings.fixtures[i].name.empty(); ++i)
        FixtureYPosition(m_session.pages.boxFixtureY, settings, static_cast<int>(i)) = settings.fixtures[i].y;
    followShownJob();
    StairPageController::activate();
}

bool BoxPageController::leave()
{
    m_operator.focusField(FieldId::StringersToCut);
    if (!ReadAndValidate())
        return false;
    // The next program's offset line starts from nothing.
    m_session.writer.g92X = 0.0f;
    m_session.writer.g92U = 0.0f;
    m_session.writer.g92Y = 0.0f;
    if (IndexIn(m_job.material, m_session.stringer.materials.size()))
        m_session.pages.setupMaterial = m_job.material;
    return true;
}

void BoxPageController::configure()
{
    // Whatever the dialog's outcome, the page shows and cuts what is configured now.
    m_operator.runConfigurationDialog();
    FillControls();
    ReadLengths();
}

bool BoxPageController::run()
{
    if (!checkRunnable())
        return false;
    // The page's own lists hold no selection only when stringer.ini remembered an index
    // past their end: the generators are not handed it.
    struct OwnList {
        FieldId id;
        bool chosen;
        const char* message;
    } ownLists[] = {
        {FieldId::RiserMaterial, IndexIn(m_job.riserMaterial, 2), "Select a riser material first."},
        {FieldId::BottomCut, IndexIn(m_job.bottomCut, 6), "Select a bottom cut first."},
        {FieldId::TopCut, IndexIn(m_job.topCut, 5), "Select a top cut first."},
    };
    for (const OwnList& list : ownLists) {
        if (!list.chosen) {
            m_operator.message(list.message);
            m_operator.focusField(list.id);
            return false;
        }
    }
    const std::optional<fs::path> output = confirmAndWriteProgram();
    if (!output)
        return false;
    // The distance to shift grows by the board this stringer takes.
    AddLengthToShiftDistance(m_fields[FieldId::ShiftDistance].text, m_fields.text(FieldId::MaterialLength));
    if (!ReadAndValidate())
        return false;
    // The program written is the one checked (for another controller its proven
    // translation): it is not written again. The single step refreshes the preview after
    // a program generated for the Run; the outline modes keep the last recompute's
    // drawing, and a Run that wrote the recompute's own text leaves the writer as it was.
    const bool step = m_session.stringer.boxPage.cutType == kCutStep;
    if (step && !reusedProgram())
        generateFramed(std::nullopt);
    showMaterialLength();
    m_fields.setText(FieldId::ShiftDistance, m_fields.text(FieldId::MaterialLength));
    return finishRun();
}

bool BoxPageController::showsButton(PageButton button) const
{
    // Return Stringer gives a job back to the batch page it was loaded from.
    return button != PageButton::ReturnStringer || m_job.fromBatch;
}

void BoxPageController::buttonClicked(PageButton button)
{
    switch (button) {
    case PageButton::ShiftStringer: shiftStringer(); break;
    case PageButton::ClearYPosition: clearYPosition(); break;
    case PageButton::ReturnStringer:
        returnStringer();
        break;
    }
}

void BoxPageController::shiftStringer()
{
    // The next stringer is cut further along the same board.
    ShiftFixtureY(m_session.pages.boxFixtureY, m_session.stringer, m_job.fixture,
                  m_fields.text(FieldId::ShiftDistance));
    ReadLengths();
}

void BoxPageController::clearYPosition()
{
    ClearFixtureY(m_session.pages.boxFixtureY, m_session.stringer, m_job.fixture,
                  m_fields[FieldId::ShiftDistance].text);
    ReadLengths();
}

std::optional<StairDesign> BoxPageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::Box, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
