#include "stringers/box/BoxConfig.h"

#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/FieldChecks.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/open/OpenConfig.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

std::string FormatBoxConfigFile(const BoxFileTexts& t)
{
    auto field = [&t](BoxField id) { return OneLine(t.fields[static_cast<size_t>(id)]); };
    std::string file = "SCREEN=BOX\n\n";
    file += cformat("TREADTHICKNESS=%s\n", field(BoxField::TreadThickness).c_str());
    file += cformat("TREADWEDGEGAP=%s\n", field(BoxField::TreadGap).c_str());
    file += cformat("RISERGAP=%s\n", field(BoxField::RiserGap).c_str());
    file += cformat("SOLIDRISERTHICKNESS=%s\n", field(BoxField::SolidRiserThickness).c_str());
    file += cformat("PLYRISERTHICKNESS=%s\n", field(BoxField::PlyRiserThickness).c_str());
    file += cformat("RELIEF=%s\n", field(BoxField::Relief).c_str());
    file += cformat("OFFSET=%s\n", field(BoxField::Offset).c_str());
    file += cformat("NOSE=%s\n", field(BoxField::NoseOverhang).c_str());
    file += cformat("WEDGEANGLE=%.3f\n", static_cast<double>(t.wedgeAngle));
    file += cformat("BOXROUTEBITDIAMETER=%s\n", field(BoxField::RouteDiameter).c_str());
    file += cformat("BOXROUTEANGLE=%.3f\n", static_cast<double>(t.routeAngle));
    file += cformat("BOXROUTETOOLNUMBER=%s\n", field(BoxField::RouteTool).c_str());
    file += cformat("CUTOFFBITDIAMETER=%s\n", field(BoxField::CutoffDiameter).c_str());
    file += cformat("CUTOFFTOOLNUMBER=%s\n", field(BoxField::CutoffTool).c_str());
    file += cformat("DRILLDEPTH=%s\n", field(BoxField::DrillDepth).c_str());
    file += cformat("DRILL=%s\n", t.drill ? "YES" : "NO");
    return file;
}

BoxConfigController::BoxConfigController(PageSession& session, Operator& op)
    : m_session(session)
    , m_operator(op)
{
}

void BoxConfigController::open()
{
    const BoxConstruction& box = m_session.stringer.box;
    const Bits& bits = m_session.stringer.bits;
    auto real = [](float value) { return cformat("%.3f", static_cast<double>(value)); };
    // A tool number 0 shows as an empty field.
    auto tool = [](int value) { return cformat("%.d", value); };

    drillItems = {"NO", "YES"};
    const int* drill = MaterialDrillFlag(m_session, m_session.pages.box.material);
    drillText = drill == nullptr || *drill == 0 ? "YES" : "NO";

    text(BoxField::TreadThickness) = real(box.treadThickness);
    text(BoxField::TreadGap) = real(box.treadGap);
    text(BoxField::RiserGap) = real(box.riserGap);
    text(BoxField::SolidRiserThickness) = real(box.solidRiserThickness);
    text(BoxField::PlyRiserThickness) = real(box.plyRiserThickness);
    text(BoxField::Relief) = real(box.relief);
    text(BoxField::Offset) = real(box.offset);
    text(BoxField::NoseOverhang) = real(box.noseOverhang);
    text(BoxField::WedgeAngle) = real(box.wedgeAngle);
    // Bit sizes show the decimals they were typed with.
    text(BoxField::RouteDiameter) = keptDecimals(bits.boxRouteRadius * 2.0);
    text(BoxField::RouteAngle) = real(bits.boxRouteAngle);
    text(BoxField::RouteTool) = tool(bits.boxRouteTool);
    text(BoxField::CutoffDiameter) = keptDecimals(bits.cutoffRadius * 2.0);
    text(BoxField::CutoffTool) = tool(bits.cutoffTool);
    text(BoxField::DrillDepth) = real(bits.drillDepth);

    BoxRemembered& page = m_session.stringer.boxPage;
    cutTypeItems = {"STEP", "CONTINUOUS", "CONTINUOUS WITH CENTERCUT"};
    cutType = page.cutType >= kCutStep && page.cutType <= kCutContinuousCentre ? page.cutType : -1;
    page.centreCut = page.cutType == kCutContinuousCentre ? 1 : 0;
    setShortRise(box.useShortRiseCorrection != 0);
    focused.reset();
}

void BoxConfigController::setShortRise(bool checked)
{
    BoxConstruction& box = m_session.stringer.box;
    useShortRise = checked;
    box.useShortRiseCorrection = checked ? 1 : 0;
    if (checked) {
        text(BoxField::ShortRiseLimit) = cformat("%.4f", static_cast<double>(box.shortRiseBelow));
        text(BoxField::ShortRiseAmount) = cformat("%.4f", static_cast<double>(box.shortRiseAmount));
    }
}

bool BoxConfigController::checkAndStore()
{
    BoxConstruction& box = m_session.stringer.box;
    Bits& bits = m_session.stringer.bits;
    enum class Accepts { AboveZero, ZeroOrAbove };
    struct Check {
        BoxField field;
        float* real;  // or
        int* integer;
        bool diameter; // stored halved, as a radius
        Accepts accepts;
        std::optional<Limit> limit; // a real's range (a diameter's as typed)
        const char* message; // for a value the field does not take
    } checks[] = {
        {BoxField::TreadThickness, &box.treadThickness, nullptr, false, Accepts::AboveZero, Limit::Thickness,
         "Tread Thickness must be positive."},
        {BoxField::TreadGap, &box.treadGap, nullptr, false, Accepts::ZeroOrAbove, Limit::Thickness,
         "Tread Wedge Gap must be positive."},
        {BoxField::RiserGap, &box.riserGap, nullptr, false, Accepts::ZeroOrAbove, Limit::Thickness,
         "Riser Wedge Gap must be positive."},
        {BoxField::SolidRiserThickness, &box.solidRiserThickness, nullptr, false, Accepts::AboveZero, Limit::Thickness,
         "Solid Riser Thickness must be positive."},
        {BoxField::PlyRiserThickness, &box.plyRiserThickness, nullptr, false, Accepts::AboveZero, Limit::Thickness,
         "Ply Riser Thickness must be positive."},
        {BoxField::Relief, &box.relief, nullptr, false, Accepts::ZeroOrAbove, Limit::Thickness,
         "Relief must be positive."},
        {BoxField::Offset, &box.offset, nullptr, false, Accepts::AboveZero, Limit::Offset, "Offset must be positive."},
        {BoxField::NoseOverhang, &box.noseOverhang, nullptr, false, Accepts::AboveZero, Limit::Offset,
         "Nose must be positive."},
        {BoxField::WedgeAngle, &box.wedgeAngle, nullptr, false, Accepts::ZeroOrAbove, Limit::Angle,
         "Wedge Angle must be positive."},
        {BoxField::RouteDiameter, &bits.boxRouteRadius, nullptr, true, Accepts::AboveZero, Limit::BitDiameter,
         "Box Route Bit Diameter must be positive."},
        {BoxField::RouteAngle, &bits.boxRouteAngle, nullptr, false, Accepts::ZeroOrAbove, Limit::Angle,
         "Angle must be positive."},
        {BoxField::RouteTool, nullptr, &bits.boxRouteTool, false, Accepts::AboveZero, std::nullopt,
         "Tool Number must be positive."},
        {BoxField::CutoffDiameter, &bits.cutoffRadius, nullptr, true, Accepts::AboveZero, Limit::BitDiameter,
         "Cutoff Bit Diameter must be positive."},
        {BoxField::CutoffTool, nullptr, &bits.cutoffTool, false, Accepts::AboveZero, std::nullopt,
         "Cutoff Tool Number must be positive."},
        {BoxField::DrillDepth, &bits.drillDepth, nullptr, false, Accepts::ZeroOrAbove, Limit::Skin,
         "Drill Depth must be positive."},
    };
    focused.reset();
    for (const Check& check : checks) {
        std::string& field = text(check.field);
        // The field's name, as its message begins.
        const std::string_view message = check.message;
        const std::string_view label = message.substr(0, message.find(" must"));
        std::string problem;
        bool accepted = false;
        if (check.integer) {
            // Stored at once, before the value is judged.
            const bool number = CheckNumberText(field, false);
            if (number)
                *check.integer = cAtoi(field.c_str());
            accepted = number && *check.integer > 0;
        } else {
            // Lengths are inches as the pages read them ("1/2"); angles are degrees.
            const std::optional<double> value = ReadDialogNumber(field, label, *check.limit != Limit::Angle, problem);
            if (value) {
                *check.real = toFloat(check.diameter ? *value / 2.0 : *value);
                const double stored = *check.real;
                accepted = check.accepts == Accepts::AboveZero ? stored > 0.0 : stored >= 0.0;
                if (accepted && !InRange(*check.limit, *value)) {
                    problem = OutOfRangeMessage(label, *check.limit);
                    accepted = false;
                }
            }
        }
        if (!accepted) {
            if (check.integer)
                *check.integer = 0;
            else
                *check.real = 0.0f;
            field.clear();
            focused = check.field;
            m_operator.message(problem.empty() ? check.message : problem);
            return false;
        }
    }

    if (int* drill = MaterialDrillFlag(m_session, m_session.pages.box.material))
        *drill = drillText == "YES" ? 0 : 1;
    BoxRemembered& page = m_session.stringer.boxPage;
    // A cut type list without a selection keeps the configured cut type.
    if (cutType >= kCutStep && cutType <= kCutContinuousCentre)
        page.cutType = cutType;
    page.centreCut = page.cutType == kCutContinuousCentre ? 1 : 0;
    if (useShortRise) {
        box.shortRiseBelow = toFloat(cAtof(text(BoxField::ShortRiseLimit).c_str()));
        box.shortRiseAmount = toFloat(cAtof(text(BoxField::ShortRiseAmount).c_str()));
    }
    return true;
}

bool BoxConfigController::ok()
{
    return checkAndStore();
}

bool BoxConfigController::cutTypeChanged(int index)
{
    cutType = index;
    return checkAndStore();
}

void BoxConfigController::save()
{
    const std::optional<fs::path> chosen = ChooseConfigSaveFile(m_session, m_operator, kBoxPage, "BOX");
    if (!chosen)
        return;
    const fs::path& file = *chosen;

    BoxFileTexts texts;
    texts.fields = m_texts;
    // Taking the angles for the file stores them too.
    Bits& bits = m_session.stringer.bits;
    m_session.stringer.box.wedgeAngle = toFloat(cAtof(text(BoxField::WedgeAngle).c_str()));
    bits.boxRouteAngle = toFloat(cAtof(text(BoxField::RouteAngle).c_str()));
    texts.wedgeAngle = m_session.stringer.box.wedgeAngle;
    texts.routeAngle = bits.boxRouteAngle;
    // The file says "YES" or "NO" as the dialog's OK reads the drill text.
    texts.drill = drillText == "YES";
    // A file that could not be created is reported: the operator would otherwise
    // believe the stair style kept.
    WriteConfigFile(m_operator, file, FormatBoxConfigFile(texts));
}

ConfigRead ParseBoxConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    BoxConstruction& box = session.stringer.box;
    Bits& bits = session.stringer.bits;
    return ParseConfigText(text, "SCREEN=BOX", true, [&](const std::string& line, const std::string& value) {
        const float real = toFloat(cStrtod(value.c_str()));
        const float halved = toFloat(cStrtod(value.c_str()) / 2.0);
        struct Key {
            const char* key;
            float* real;
            float realValue;
            int* integer;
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
            if (!startsWithNoCase(line, key.key))
                continue;
            if (key.integer)
                *key.integer = cStrtol(value.c_str(), 0); // the base from the text: 0x10 is 16
            else if (refusals.accept(key.key, key.limit, cStrtod(value.c_str())))
                *key.real = key.realValue;
            return;
        }
        if (startsWithNoCase(line, "DRILL=")) {
            if (int* drill = MaterialDrillFlag(session, session.pages.box.material))
                *drill = value.compare(0, 2, "NO") == 0 ? 1 : 0; // "NONE" too
        }
    }, refusals);
}

void BoxConfigController::load()
{
    if (LoadConfigFile(m_session, m_operator, kBoxPage, "BOX", [this](std::string_view text, ConfigRefusals& refusals) {
            const ConfigRead read = ParseBoxConfigText(text, m_session, refusals);
            // A file without any "=" line loads nothing but is not refused.
            return read == ConfigRead::NoHeader ? ConfigRead::Read : read;
        }))
        open();
}

} // namespace torvelix
