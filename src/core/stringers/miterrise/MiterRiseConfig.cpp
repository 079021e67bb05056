/*
 * Turns the two bits of the Miter Rise page into configuration text and back. Both directions
 * share the same four keys, so a key renamed in one must be renamed in the other.
 */
#include "stringers/miterrise/MiterRiseConfig.h"

#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

std::string FormatMiterRiseConfigFile(double miterDiameter, const std::string& miterToolText,
                                      double cutoffDiameter, const std::string& cutoffToolText)
{
    // A line break inside a typed tool number would start a new entry, hence OneLine.
    return "SCREEN=MITERRISE\n\n" + CFormat("TOOLDIAMETER=%s\n", KeptDecimals(miterDiameter).c_str())
        + CFormat("TOOLNUMBER=%s\n", OneLine(miterToolText).c_str())
        + CFormat("CUTOFFTOOLDIAMETER=%s\n", KeptDecimals(cutoffDiameter).c_str())
        + CFormat("CUTOFFTOOLNUMBER=%s\n", OneLine(cutoffToolText).c_str());
}

ConfigRead ParseMiterRiseConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    MiterRiseRemembered& bits = session.stringer.miterRisePage;
    // Keys are compared from the start of the line, so TOOLDIAMETER= does not catch
    // CUTOFFTOOLDIAMETER=. An unknown key changes nothing here.
    return ParseConfigText(text, "SCREEN=MIT", true, [&](const std::string& line, const std::string& value) {
        const double number = CStrtod(value.c_str());
        if (StartsWithNoCase(line, "TOOLDIAMETER=")) {
            // The file holds a diameter and the setting a radius, hence the 2.0: 0.500 stands for
            // 0.250.
            refusals.take("TOOLDIAMETER", Limit::BitDiameter, number, bits.routerRadius, 2.0);
        } else if (StartsWithNoCase(line, "TOOLNUMBER=")) {
            bits.routerTool = CStrtol(value.c_str(), 0);
        } else if (StartsWithNoCase(line, "CUTOFFTOOLDIAMETER=")) {
            refusals.take("CUTOFFTOOLDIAMETER", Limit::BitDiameter, number, bits.cutoffRadius, 2.0);
        } else if (StartsWithNoCase(line, "CUTOFFTOOLNUMBER=")) {
            bits.cutoffTool = CStrtol(value.c_str(), 0);
        }
    }, refusals);
}

} // namespace torvelix
