#include "pages/BoxConfigController.h"

#include "stringers/box/BoxConfig.h"
#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/FieldChecks.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "stringers/box/BoxStringer.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace {

// A .BOX file without any "=" line loads nothing but is not refused.
ConfigRead parseBoxFile(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    const ConfigRead read = ParseBoxConfigText(text, session, refusals);
    return read == ConfigRead::NoHeader ? ConfigRead::Read : read;
}

} // namespace

BoxConfigController::BoxConfigController(PageSession& session, Operator& op)
    : ConfigDialogController(session, op, kBoxPage, "BOX", parseBoxFile)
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

std::string BoxConfigController::fileText()
{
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
    return FormatBoxConfigFile(texts);
}

} // namespace torvelix
