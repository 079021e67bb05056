#include "pages/OpenRisePageController.h"

#include "shared/PageSession.h"
#include "stringers/StairDesigns.h"
#include "shared/FieldChecks.h"
#include "stringers/openrise/OpenRiseStringer.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <cmath>

namespace torvelix {

const char* OpenRiseToolProblem(const StringerSettings& settings)
{
    const Bits& bits = settings.bits;
    // A tool number below 1 names no tool in the changer (T-1 would load tool 9 in the Z
    // head): it counts as no tool at all.
    if (bits.openRiseCutoffTool < 1)
        return "No Cutoff Tool Selected, Check Configuration Tab.";
    if (!(bits.openRiseCutoffRadius > 0.0f))
        return "Cutoff Tool Must Have a Positive Diameter, Check Configuration Tab.";
    if (bits.openRiseStepTool < 1)
        return "No Step Bit Selected, Check Configuration Tab.";
    if (!(bits.openRiseStepRadius > 0.0f))
        return "Step Bit Must Have a Positive Diameter, Check Configuration Tab.";
    return nullptr;
}

OpenRisePageController::OpenRisePageController(PageSession& session, Operator& op)
    : StairPageController(session, op, session.pages.openRise, kOpenRisePage)
{
}

bool OpenRisePageController::generate(const std::optional<std::filesystem::path>& file)
{
    return bool(GenerateOpenRiseStringer(m_session, m_job, {.file = file, .pageRun = true}));
}

void OpenRisePageController::FillControls()
{
    StairPageController::FillControls();
    m_fields.setText(FieldId::Clearance, CFormat("%.3f", static_cast<double>(m_clearance)));
}

bool OpenRisePageController::zeroRefused() const
{
    // The three lengths of the stair are refused at 0 while a recompute validates (the
    // edit-check flag the Miter Rise page shares) and while a Run checks its job.
    return m_session.pages.editCheck || m_runCheck;
}

void OpenRisePageController::ReadLengths()
{
    // Quietly first: a text that is not a positive number counts as 0; a number beyond
    // its range leaves the job as it was and is refused by the recompute below.
    const QuietLengths read = readLengthsQuietly();
    if (read.unreadable)
        return; // nothing is computed from text that does not read

    // Then the clearance, which needs every field.
    const float noseLength = m_session.stringer.openRisePage.noseLength;
    const std::vector<Material>& materials = m_session.stringer.materials;
    // A field refused here keeps its text: no recompute follows to refuse it again.
    if (!ReadAndValidate())
        return;
    if (m_job.riseHeight != 0.0f && m_job.run != 0.0f && noseLength != 0.0f
        && m_job.material >= 0 && static_cast<size_t>(m_job.material) < materials.size()) {
        const double width = materials[static_cast<size_t>(m_job.material)].width;
        const double theta = static_cast<float>(
            std::atan2(static_cast<double>(m_job.riseHeight), static_cast<double>(m_job.run)));
        const double sinT = std::sin(theta);
        const double housing = static_cast<double>(m_job.run) + noseLength;
        m_clearance = ToFloat(sinT * (width / sinT - housing) / 2.0);
        FillControls();
    }
    if (read.outOfRange || (m_job.rises > 0 && m_job.riseHeight > 0.0f && m_job.run > 0.0f))
        Recompute();
    else
        clearFigures();
}

void OpenRisePageController::Recompute()
{
    m_session.pages.editCheck = true;
    if (!ReadAndValidate())
        return; // the flag stays set
    m_session.pages.editCheck = false;
    // The common recompute: no list entry, no preview; otherwise the preview and the
    // material length.
    StairPageController::Recompute();
}

bool OpenRisePageController::run()
{
    // Both bits must be configured before anything is written.
    if (const char* problem = OpenRiseToolProblem(m_session.stringer)) {
        m_operator.message(problem);
        return false;
    }
    m_runCheck = true;
    const bool written = StairPageController::run();
    m_runCheck = false;
    return written;
}

std::optional<StairDesign> OpenRisePageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::OpenRise, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
