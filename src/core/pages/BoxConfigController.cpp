/*
 * Turns the Box settings of the session into editable texts and back again. open() formats the
 * stored numbers into m_texts; ok() and cutTypeChanged() both go through checkAndStore(), which
 * parses the texts and writes straight into m_session.stringer, with no copy to roll back to. Bits
 * are typed as diameters but held as radii, so the two directions double and halve. fileText()
 * builds the configuration file from the same texts. open() has to run before a check, since the
 * texts start out empty.
 */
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
ConfigRead ParseBoxFile(std::string_view text, PageSession& session, ConfigRefusals& refusals)
{
    const ConfigRead read = ParseBoxConfigText(text, session, refusals);
    return read == ConfigRead::NoHeader ? ConfigRead::Read : read;
}

} // namespace

BoxConfigController::BoxConfigController(PageSession& session, Operator& op)
    : ConfigDialogController(session, op, kBoxPage, "BOX", ParseBoxFile)
{
}

// Opening also writes settings: centreCut is derived again from the cut type, and setShortRise()
// stores its flag as 0 or 1.
void BoxConfigController::open()
{
    const BoxConstruction& box = m_session.stringer.box;
    const Bits& bits = m_session.stringer.bits;
    // Three decimals are shown and checkAndStore() reads the shown text back, so a stored 0.1254
    // appears as "0.125" and becomes 0.125 on OK.
    auto real = [](float value) { return CFormat("%.3f", static_cast<double>(value)); };
    // A tool number 0 shows as an empty field.
    auto tool = [](int value) { return CFormat("%.d", value); };

    drillItems = {"NO", "YES"};
    // The material's flag is inverted: 0 means YES, anything else NO. A material without a flag
    // shows YES.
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
    text(BoxField::RouteDiameter) = KeptDecimals(bits.boxRouteRadius * 2.0);
    text(BoxField::RouteAngle) = real(bits.boxRouteAngle);
    text(BoxField::RouteTool) = tool(bits.boxRouteTool);
    text(BoxField::CutoffDiameter) = KeptDecimals(bits.cutoffRadius * 2.0);
    text(BoxField::CutoffTool) = tool(bits.cutoffTool);
    text(BoxField::DrillDepth) = real(bits.drillDepth);

    BoxRemembered& page = m_session.stringer.boxPage;
    // The list index is stored directly as the cut type, so the order of these entries must follow
    // the kCut constants.
    cutTypeItems = {"STEP", "CONTINUOUS", "CONTINUOUS WITH CENTERCUT"};
    // A configured cut type outside the known range becomes -1, no selection, which
    // checkAndStore() leaves unstored.
    cutType = page.cutType >= kCutStep && page.cutType <= kCutContinuousCentre ? page.cutType : -1;
    page.centreCut = page.cutType == kCutContinuousCentre ? 1 : 0;
    setShortRise(box.useShortRiseCorrection != 0);
    focused.reset();
}

// The flag is stored at once, without waiting for OK. Ticking refills both texts from the
// settings, so amounts typed but not yet stored are replaced; unticking leaves the texts and the
// stored amounts alone.
void BoxConfigController::setShortRise(bool checked)
{
    BoxConstruction& box = m_session.stringer.box;
    useShortRise = checked;
    box.useShortRiseCorrection = checked ? 1 : 0;
    if (checked) {
        text(BoxField::ShortRiseLimit) = CFormat("%.4f", static_cast<double>(box.shortRiseBelow));
        text(BoxField::ShortRiseAmount) = CFormat("%.4f", static_cast<double>(box.shortRiseAmount));
    }
}

// Works down the table and stops at the first refusal. If Relief is refused, the five thicknesses
// and gaps above it are already stored, Relief is 0, and Offset onward, the drill flag, the cut
// type and the short rise amounts keep their old values.
bool BoxConfigController::checkAndStore()
{
    BoxConstruction& box = m_session.stringer.box;
    Bits& bits = m_session.stringer.bits;
    enum class Accepts { AboveZero, ZeroOrAbove };
    // Each field's check: its name in its messages ("... must be positive."), what it
    // accepts, a real's range (a bit diameter's as typed, the diameter held as a radius)
    // and where it is stored.
    struct Check {
        BoxField field;
        const char* label;
        // Applies to reals only; a tool number must be above zero whatever its row says.
        Accepts accepts;
        // Empty only in the tool rows. The branch for reals dereferences it untested, so a new
        // real row needs a limit.
        std::optional<Limit> limit;
        float* real;
        // When set, it selects the whole number branch and real is null; otherwise real must point
        // to a setting.
        int* integer = nullptr;
    } checks[] = {
        {BoxField::TreadThickness, "Tread Thickness", Accepts::AboveZero, Limit::Thickness, &box.treadThickness},
        {BoxField::TreadGap, "Tread Wedge Gap", Accepts::ZeroOrAbove, Limit::Thickness, &box.treadGap},
        {BoxField::RiserGap, "Riser Wedge Gap", Accepts::ZeroOrAbove, Limit::Thickness, &box.riserGap},
        {BoxField::SolidRiserThickness, "Solid Riser Thickness", Accepts::AboveZero, Limit::Thickness,
         &box.solidRiserThickness},
        {BoxField::PlyRiserThickness, "Ply Riser Thickness", Accepts::AboveZero, Limit::Thickness,
         &box.plyRiserThickness},
        {BoxField::Relief, "Relief", Accepts::ZeroOrAbove, Limit::Thickness, &box.relief},
        {BoxField::Offset, "Offset", Accepts::AboveZero, Limit::Offset, &box.offset},
        {BoxField::NoseOverhang, "Nose", Accepts::AboveZero, Limit::Offset, &box.noseOverhang},
        {BoxField::WedgeAngle, "Wedge Angle", Accepts::ZeroOrAbove, Limit::Angle, &box.wedgeAngle},
        {BoxField::RouteDiameter, "Box Route Bit Diameter", Accepts::AboveZero, Limit::BitDiameter, &bits.boxRouteRadius},
        {BoxField::RouteAngle, "Angle", Accepts::ZeroOrAbove, Limit::Angle, &bits.boxRouteAngle},
        {BoxField::RouteTool, "Tool Number", Accepts::AboveZero, std::nullopt, nullptr, &bits.boxRouteTool},
        {BoxField::CutoffDiameter, "Cutoff Bit Diameter", Accepts::AboveZero, Limit::BitDiameter, &bits.cutoffRadius},
        {BoxField::CutoffTool, "Cutoff Tool Number", Accepts::AboveZero, std::nullopt, nullptr, &bits.cutoffTool},
        {BoxField::DrillDepth, "Drill Depth", Accepts::ZeroOrAbove, Limit::Skin, &bits.drillDepth},
    };
    focused.reset();
    for (const Check& check : checks) {
        std::string& field = text(check.field);
        const std::string_view label = check.label;
        std::string problem;
        bool accepted = false;
        if (check.integer) {
            // Stored at once, before the value is judged.
            const bool number = CheckNumberText(field, false);
            if (number)
                *check.integer = CAtoi(field.c_str());
            accepted = number && *check.integer > 0;
        } else {
            // Lengths are inches as the pages read them ("1/2"); angles are degrees.
            const std::optional<double> value = ReadDialogNumber(field, label, *check.limit != Limit::Angle, problem);
            if (value) {
                const bool diameter = *check.limit == Limit::BitDiameter;
                *check.real = ToFloat(diameter ? *value / 2.0 : *value);
                // The sign is judged on the number as stored, after halving and narrowing to
                // float, so a value that ends up as 0 there fails AboveZero.
                const double stored = *check.real;
                accepted = check.accepts == Accepts::AboveZero ? stored > 0.0 : stored >= 0.0;
                // The range is tested on the typed value: a bit diameter of 0.5 is stored as
                // radius 0.25 but compared as 0.5. A value already refused for its sign does not
                // get the range message.
                if (accepted && !InRange(*check.limit, *value)) {
                    problem = OutOfRangeMessage(label, *check.limit);
                    accepted = false;
                }
            }
        }
        // The setting may already hold the refused value, so it is zeroed along with emptying the
        // field.
        if (!accepted) {
            if (check.integer)
                *check.integer = 0;
            else
                *check.real = 0.0f;
            field.clear();
            focused = check.field;
            m_operator.message(problem.empty() ? CFormat("%s must be positive.", check.label) : problem);
            return false;
        }
    }

    // Only the exact text "YES" stores 0; any other text in this editable field stores 1. Nothing
    // is stored for a material without a flag.
    if (int* drill = MaterialDrillFlag(m_session, m_session.pages.box.material))
        *drill = drillText == "YES" ? 0 : 1;
    BoxRemembered& page = m_session.stringer.boxPage;
    // A cut type list without a selection keeps the configured cut type.
    if (cutType >= kCutStep && cutType <= kCutContinuousCentre)
        page.cutType = cutType;
    // Derived from the stored cut type, not the selection, so the two agree even when the list has
    // no selection.
    page.centreCut = page.cutType == kCutContinuousCentre ? 1 : 0;
    // With the correction off, the stored limit and amount stay as they are, ready for
    // setShortRise() to show again.
    if (useShortRise) {
        box.shortRiseBelow = ToFloat(CAtof(text(BoxField::ShortRiseLimit).c_str()));
        box.shortRiseAmount = ToFloat(CAtof(text(BoxField::ShortRiseAmount).c_str()));
    }
    return true;
}

bool BoxConfigController::ok()
{
    return checkAndStore();
}

// The selection changes before the check. If a field is refused, the list keeps the new choice
// while the stored cut type is still the old one.
bool BoxConfigController::cutTypeChanged(int index)
{
    cutType = index;
    return checkAndStore();
}

// Uses the texts as they stand, without running checkAndStore(). The drill value is true for YES
// here, the opposite sense of the material's flag.
std::string BoxConfigController::fileText()
{
    BoxFileTexts texts;
    texts.fields = m_texts;
    // Taking the angles for the file stores them too.
    Bits& bits = m_session.stringer.bits;
    m_session.stringer.box.wedgeAngle = ToFloat(CAtof(text(BoxField::WedgeAngle).c_str()));
    bits.boxRouteAngle = ToFloat(CAtof(text(BoxField::RouteAngle).c_str()));
    texts.wedgeAngle = m_session.stringer.box.wedgeAngle;
    texts.routeAngle = bits.boxRouteAngle;
    // The file says "YES" or "NO" as the dialog's OK reads the drill text.
    texts.drill = drillText == "YES";
    return FormatBoxConfigFile(texts);
}

} // namespace torvelix
