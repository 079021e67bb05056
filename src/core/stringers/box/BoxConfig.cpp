/*
 * Turns the box construction into KEY=value text and reads such text back. Writing takes the
 * dialog's texts as they stand, except for the two angles and the drill choice, which come from
 * their own members. Reading goes line by line straight into the session's settings, so a key that
 * the text lacks leaves its setting as it was. A key has to be spelled alike in both functions to
 * survive the round trip.
 */
#include "stringers/box/BoxConfig.h"

#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

std::string FormatBoxConfigFile(const BoxFileTexts& t)
{
    auto field = [&t](BoxField id) { return OneLine(t.fields[static_cast<size_t>(id)]); };
    std::string file = "SCREEN=BOX\n\n";
    // The string that field returns lives until the end of the whole statement, so its c_str() is
    // still valid while CFormat reads it.
    file += CFormat("TREADTHICKNESS=%s\n", field(BoxField::TreadThickness).c_str());
    file += CFormat("TREADWEDGEGAP=%s\n", field(BoxField::TreadGap).c_str());
    file += CFormat("RISERGAP=%s\n", field(BoxField::RiserGap).c_str());
    file += CFormat("SOLIDRISERTHICKNESS=%s\n", field(BoxField::SolidRiserThickness).c_str());
    file += CFormat("PLYRISERTHICKNESS=%s\n", field(BoxField::PlyRiserThickness).c_str());
    file += CFormat("RELIEF=%s\n", field(BoxField::Relief).c_str());
    file += CFormat("OFFSET=%s\n", field(BoxField::Offset).c_str());
    file += CFormat("NOSE=%s\n", field(BoxField::NoseOverhang).c_str());
    // The angles are rounded to three decimals here, so 7.1256 is written as 7.126 and read back
    // as that.
    file += CFormat("WEDGEANGLE=%.3f\n", static_cast<double>(t.wedgeAngle));
    file += CFormat("BOXROUTEBITDIAMETER=%s\n", field(BoxField::RouteDiameter).c_str());
    file += CFormat("BOXROUTEANGLE=%.3f\n", static_cast<double>(t.routeAngle));
    file += CFormat("BOXROUTETOOLNUMBER=%s\n", field(BoxField::RouteTool).c_str());
    file += CFormat("CUTOFFBITDIAMETER=%s\n", field(BoxField::CutoffDiameter).c_str());
    file += CFormat("CUTOFFTOOLNUMBER=%s\n", field(BoxField::CutoffTool).c_str());
    file += CFormat("DRILLDEPTH=%s\n", field(BoxField::DrillDepth).c_str());
    file += CFormat("DRILL=%s\n", t.drill ? "YES" : "NO");
    return file;
}

ConfigRead ParseBoxConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    BoxConstruction& box = session.stringer.box;
    Bits& bits = session.stringer.bits;
    return ParseConfigText(text, "SCREEN=BOX", true, [&](const std::string& line, const std::string& value) {
        const float real = ToFloat(CStrtod(value.c_str()));
        // Bits are held as radii but the file gives diameters: 0.5 in the text is stored as 0.25.
        const float halved = ToFloat(CStrtod(value.c_str()) / 2.0);
        struct Key {
            const char* key;
            float* real;
            float realValue;
            int* integer;
            // Applies to each row that names no limit of its own; the integer rows never use it.
            Limit limit = Limit::Thickness;
        } keys[] = {
            {"TREADTHICKNESS=", &box.treadThickness, real, nullptr},
            {"TREADWEDGEGAP=", &box.treadGap, real, nullptr},
            {"RISERGAP=", &box.riserGap, real, nullptr},
            {"SOLIDRISERTHICKNESS=", &box.solidRiserThickness, real, nullptr},
            {"PLYRISERTHICKNESS=", &box.plyRiserThickness, real, nullptr},
            {"RELIEF=", &box.relief, real, nullptr},
            {"OFFSET=", &box.offset, real, nullptr, Limit::Offset},
            {"NOSE=", &box.noseOverhang, real, nullptr, Limit::Offset},
            {"WEDGEANGLE=", &box.wedgeAngle, real, nullptr, Limit::Angle},
            {"BOXROUTEBITDIAMETER=", &bits.boxRouteRadius, halved, nullptr, Limit::BitDiameter},
            {"BOXROUTEANGLE=", &bits.boxRouteAngle, real, nullptr, Limit::Angle},
            {"BOXROUTETOOLNUMBER=", nullptr, 0.0f, &bits.boxRouteTool},
            {"CUTOFFBITDIAMETER=", &bits.cutoffRadius, halved, nullptr, Limit::BitDiameter},
            {"CUTOFFTOOLNUMBER=", nullptr, 0.0f, &bits.cutoffTool},
            {"DRILLDEPTH=", &bits.drillDepth, real, nullptr, Limit::Skin},
        };
        for (const Key& key : keys) {
            if (!StartsWithNoCase(line, key.key))
                continue;
            // A row has either an integer or a real target, the other being null. The limit is
            // checked against the number as written, so a bit is judged by its diameter, not the
            // halved value. A refused number leaves the old setting in place.
            if (key.integer)
                *key.integer = CStrtol(value.c_str(), 0); // the base from the text: 0x10 is 16
            else if (refusals.accept(key.key, key.limit, CStrtod(value.c_str())))
                *key.real = key.realValue;
            // The line is done once its key matched, even if its value was refused.
            return;
        }
        if (StartsWithNoCase(line, "DRILL=")) {
            // The flag belongs to the material selected on the Box page at the time of reading, so
            // that selection has to be in place first. With a null flag the line has no effect.
            if (int* drill = MaterialDrillFlag(session, session.pages.box.material))
                *drill = value.compare(0, 2, "NO") == 0 ? 1 : 0; // "NONE" too
        }
    }, refusals);
}

} // namespace torvelix
