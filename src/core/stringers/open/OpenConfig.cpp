/*
 * Converts the open bit between its .OPN text and the page's settings; the text holds a diameter
 * and the page a radius, so only the reading side halves.
 */
#include "stringers/open/OpenConfig.h"

#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

std::string FormatOpenConfigFile(double diameter, const std::string& toolNumberText)
{
    // The first line must match the one ParseOpenConfigText expects.
    return "SCREEN=OPEN\n\n" + CFormat("TOOLDIAMETER=%s\n", KeptDecimals(diameter).c_str())
        + CFormat("TOOLNUMBER=%s\n", OneLine(toolNumberText).c_str());
}

ConfigRead ParseOpenConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    OpenRemembered& bit = session.stringer.openPage;
    return ParseConfigText(text, "SCREEN=OPEN", false, [&](const std::string& line, const std::string& value) {
        if (StartsWithNoCase(line, "TOOLDIAMETER=")) {
            // The divisor 2.0 makes the radius: TOOLDIAMETER=0.5 gives a bitRadius of 0.25.
            refusals.take("TOOLDIAMETER", Limit::BitDiameter, CStrtod(value.c_str()), bit.bitRadius, 2.0);
        } else if (StartsWithNoCase(line, "TOOLNUMBER=")) {
            // Stored without going through refusals, unlike the diameter.
            bit.tool = CStrtol(value.c_str(), 0);
        }
    }, refusals);
}

} // namespace torvelix
