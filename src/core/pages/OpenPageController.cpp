#include "pages/OpenPageController.h"

#include "shared/PageSession.h"
#include "stringers/StairDesigns.h"
#include "stringers/open/OpenStringer.h"

namespace torvelix {

COpenPageController::COpenPageController(PageSession& session, Operator& op)
    : StairPageController(session, op, session.pages.open, kOpenPage)
{
}

bool COpenPageController::generate(const std::optional<std::filesystem::path>& file)
{
    return bool(GenerateOpenStringer(m_session, m_job, {.file = file, .pageRun = true}));
}

void COpenPageController::onLeaving()
{
    // The miter line of stringer.ini carries the open bit from here on.
    m_session.stringer.bits.miterRadius = m_session.stringer.openPage.bitRadius;
}

std::optional<StairDesign> COpenPageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::Open, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
