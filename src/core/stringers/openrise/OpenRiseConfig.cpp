/*
 * Writes the Open Rise dialog's texts as an .ORS file and reads such a file back into the session.
 * Reading spreads the values over three places: the lengths go to the page's settings, both bits
 * to the shared bit settings and the drill choice to the material picked on the page. Range checks
 * happen on reading only, through the refusals the caller passes in.
 */
#include "stringers/openrise/OpenRiseConfig.h"

#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

// Takes texts rather than numbers, so a fraction or an unfinished entry is written as typed,
// without a check.
std::string FormatOpenRiseConfigFile(const OpenRiseConfigTexts& t)
{
    std::string text = "SCREEN=OPENRISE\n\n";
    text += CFormat("TREADTHICKNESS=%s\n", OneLine(t.treadThickness).c_str());
    text += CFormat("OFFSET=%s\n", OneLine(t.offset).c_str());
    text += CFormat("NOSE=%s\n", OneLine(t.nose).c_str());
    text += CFormat("TOOLDIAMETER=%s\n", OneLine(t.stepDiameter).c_str());
    text += CFormat("TOOLNUMBER=%s\n", OneLine(t.stepTool).c_str());
    text += CFormat("CTOOLDIAMETER=%s\n", OneLine(t.cutoffDiameter).c_str());
    text += CFormat("CTOOLNUMBER=%s\n", OneLine(t.cutoffTool).c_str());
    text += CFormat("DRILL=%s\n", OneLine(t.drill).c_str());
    return text;
}

ConfigRead ParseOpenRiseConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    OpenRiseRemembered& config = session.stringer.openRisePage;
    Bits& bits = session.stringer.bits;
    // Looked up once, for the material selected before the file is read. It can be null, and DRILL
    // is then skipped. The flag runs backwards: a value starting with YE stores 0, anything else
    // 1.
    int* flag = MaterialDrillFlag(session, session.pages.openRise.material);
    return ParseConfigText(text, "SCREEN=OPENRISE", true, [&](const std::string& line, const std::string& value) {
        const char* v = value.c_str();
        // Converted for each line, though tool numbers and DRILL read the text itself instead.
        const double number = CStrtod(v);
        // A length within its range goes into its field (a diameter as a radius).
        auto take = [&](const char* key, Limit limit, float& target, double divisor = 1.0) {
            // With divisor 2.0, CTOOLDIAMETER=0.75 gives a radius of 0.375; plain lengths keep the
            // divisor 1.0.
            refusals.take(key, limit, number, target, divisor);
        };
        // The keys are compared from the start of the line, so TOOLDIAMETER= does not catch a
        // CTOOLDIAMETER= line and the two bits stay apart.
        if (StartsWithNoCase(line, "TREADTHICKNESS="))
            take("TREADTHICKNESS", Limit::Thickness, config.treadThickness);
        else if (StartsWithNoCase(line, "OFFSET="))
            take("OFFSET", Limit::Offset, config.offset);
        else if (StartsWithNoCase(line, "NOSE="))
            take("NOSE", Limit::Offset, config.noseLength);
        else if (StartsWithNoCase(line, "TOOLDIAMETER="))
            take("TOOLDIAMETER", Limit::BitDiameter, bits.openRiseStepRadius, 2.0);
        else if (StartsWithNoCase(line, "TOOLNUMBER="))
            bits.openRiseStepTool = CStrtol(v, 0);
        else if (StartsWithNoCase(line, "CTOOLDIAMETER="))
            take("CTOOLDIAMETER", Limit::BitDiameter, bits.openRiseCutoffRadius, 2.0);
        else if (StartsWithNoCase(line, "CTOOLNUMBER="))
            bits.openRiseCutoffTool = CStrtol(v, 0);
        else if (StartsWithNoCase(line, "DRILL=") && flag)
            *flag = value.compare(0, 2, "YE") == 0 ? 0 : 1;
    }, refusals);
}

} // namespace torvelix
