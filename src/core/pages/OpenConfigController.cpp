#include "pages/OpenConfigController.h"

#include "stringers/open/OpenConfig.h"
#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/FieldChecks.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

OpenConfigController::OpenConfigController(PageSession& session, Operator& op)
    : ConfigDialogController(session, op, kOpenPage, "OPN", ParseOpenConfigText)
{
}

void OpenConfigController::open()
{
    const OpenRemembered& bit = m_session.stringer.openPage;
    diameterText = KeptDecimals(2.0 * bit.bitRadius); // as typed, up to four decimals
    toolNumberText = CFormat("%d", bit.tool);
}

void OpenConfigController::ok()
{
    OpenRemembered& bit = m_session.stringer.openPage;
    // The diameter in inches as the pages read them ("1/2"); one that does not read or
    // lies beyond a bit's range is not taken, and the operator is told why.
    std::string problem;
    const std::optional<double> diameter = ReadDialogNumber(diameterText, "Tool Diameter", true, problem);
    if (diameter && *diameter >= 0.0 && InRange(Limit::BitDiameter, *diameter))
        bit.bitRadius = ToFloat(*diameter / 2.0);
    else if (diameter)
        m_operator.message(OutOfRangeMessage("Tool Diameter", Limit::BitDiameter));
    else
        m_operator.message(problem);
    if (CheckNumberText(toolNumberText, false))
        bit.tool = CAtoi(toolNumberText.c_str());
}

std::string OpenConfigController::fileText()
{
    const double diameter = CAtof(diameterText.c_str());
    m_session.stringer.openPage.bitRadius = ToFloat(diameter / 2.0);
    return FormatOpenConfigFile(diameter, toolNumberText);
}

} // namespace torvelix
