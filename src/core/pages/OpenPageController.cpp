/*
 * Ties the common stringer page to the open-stringer writer. The base class reads the job and
 * drives the recompute and the Run; the overrides here hand that job and the session's settings to
 * the Open generator and stair design.
 */
#include "pages/OpenPageController.h"

#include "shared/PageSession.h"
#include "stringers/StairDesigns.h"
#include "stringers/open/OpenStringer.h"

namespace torvelix {

OpenPageController::OpenPageController(PageSession& session, Operator& op)
    : StairPageController(session, op, session.pages.open, kOpenPage)
{
}

bool OpenPageController::generate(const std::optional<std::filesystem::path>& file)
{
    // Only success or failure of the generator is passed back to the base class.
    return bool(GenerateOpenStringer(m_session, m_job, {.file = file, .pageRun = true}));
}

void OpenPageController::onLeaving()
{
    // The miter line of stringer.ini carries the open bit from here on.
    m_session.stringer.bits.miterRadius = m_session.stringer.openPage.bitRadius;
}

std::optional<StairDesign> OpenPageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::Open, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
