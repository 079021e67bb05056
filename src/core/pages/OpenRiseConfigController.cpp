/*
 * Moves the Open Rise settings between the session and the dialog's text fields. open() fills the
 * texts, check() reads them back one at a time straight into the live settings, and fileText()
 * formats them for a configuration file without storing anything. The two read helpers and fail()
 * share one pattern: they return false after telling the operator and recording the field, so
 * check() can stop at once.
 */
#include "pages/OpenRiseConfigController.h"

#include "stringers/openrise/OpenRiseConfig.h"
#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/FieldChecks.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

OpenRiseConfigController::OpenRiseConfigController(PageSession& session, Operator& op)
    : ConfigDialogController(session, op, kOpenRisePage, "ORS", ParseOpenRiseConfigText)
{
}

// The pointer leads into the live material list, so writing through it changes that material's
// setting directly. It is looked up anew for each use because the page's material may have
// changed.
int* OpenRiseConfigController::drillFlag()
{
    return MaterialDrillFlag(m_session, m_session.pages.openRise.material);
}

void OpenRiseConfigController::open()
{
    const OpenRiseRemembered& config = m_session.stringer.openRisePage;
    const Bits& bits = m_session.stringer.bits;
    treadThicknessText = CFormat("%.3f", static_cast<double>(config.treadThickness));
    cornerRadiusText = CFormat("%.3f", static_cast<double>(config.cornerRadius));
    noseLengthText = CFormat("%.3f", static_cast<double>(config.noseLength));
    offsetText = CFormat("%.3f", static_cast<double>(config.offset));
    // Bit sizes show the decimals they were typed with.
    stepDiameterText = KeptDecimals(2.0 * bits.openRiseStepRadius);
    stepToolText = CFormat("%d", bits.openRiseStepTool);
    cutoffDiameterText = KeptDecimals(2.0 * bits.openRiseCutoffRadius);
    cutoffToolText = CFormat("%d", bits.openRiseCutoffTool);
    // Without a material on the page there is no flag to show: drilling is the default.
    const int* flag = drillFlag();
    // A flag of 0 means drilling and gives index 0, "YES"; any other value gives index 1, "NO".
    // check() stores it back the same way round.
    drillIndex = flag && *flag != 0 ? 1 : 0;
}

// The result is always false so that a caller can report and leave the check in one return
// statement.
bool OpenRiseConfigController::fail(const char* message, Field field)
{
    m_failed = field;
    m_operator.message(message);
    return false;
}

// Reads one edit into target. When the text is refused, both target and the edit become 0, so the
// field and the setting still agree after the message.
bool OpenRiseConfigController::readReal(std::string& text, const char* label, float& target, Field field,
                                         Limit limit)
{
    // Inches as the pages read them ("1/2"), none below 0, within the field's range.
    std::string problem;
    const std::optional<double> value = ReadDialogNumber(text, label, true, problem);
    if (value && *value >= 0.0 && InRange(limit, *value)) {
        target = ToFloat(*value);
        return true;
    }
    target = 0.0f;
    text = "0";
    // Three refusals share this path: unreadable text keeps the message ReadDialogNumber wrote, a
    // negative number gets the positive-number message, and one beyond the limit gets the range
    // message.
    if (value) // text that is not inches has its message already
        problem = *value >= 0.0 ? OutOfRangeMessage(label, limit) : CFormat(kPositiveNumberMessage, label);
    return fail(problem.c_str(), field);
}

// Works like readReal for whole numbers: refused text sets both the tool number and its edit to 0.
bool OpenRiseConfigController::readInteger(std::string& text, const char* label, int& target, Field field)
{
    if (CheckNumberText(text, false)) {
        target = CAtoi(text.c_str());
        return true;
    }
    target = 0;
    text = "0";
    return fail(CFormat(kPositiveNumberMessage, label).c_str(), field);
}

// Fields stored before the failing one keep their new values; a false result does not restore the
// old settings.
bool OpenRiseConfigController::check()
{
    m_failed.reset();
    OpenRiseRemembered& config = m_session.stringer.openRisePage;
    Bits& bits = m_session.stringer.bits;
    // The || chain stops at the first refusal, so one message is shown per check and later fields
    // are not read.
    if (!readReal(treadThicknessText, "Tread Thickness", config.treadThickness, Field::TreadThickness, Limit::Thickness)
        || !readReal(cornerRadiusText, "Corner Radius", config.cornerRadius, Field::CornerRadius, Limit::Thickness)
        || !readReal(noseLengthText, "Nose", config.noseLength, Field::Nose, Limit::Offset)
        || !readReal(offsetText, "Offset", config.offset, Field::Offset, Limit::Offset))
        return false;

    // The step bit and the cut-off bit are read alike; their own messages leave the field
    // as it was typed.
    struct BitCheck {
        // The members are references, so the loop below changes the dialog's edits and the
        // session's bits themselves, not copies.
        std::string& diameterText;
        const char* diameterLabel;
        Field diameterField;
        float& radius;
        const char* diameterMessage;
        std::string& toolText;
        const char* toolLabel;
        Field toolField;
        int& tool;
        const char* toolMessage;
    } const bitChecks[] = {
        {stepDiameterText, "Step Cutting Diameter", Field::StepDiameter, bits.openRiseStepRadius,
         "Step Bit Diameter Must Be a Positive Number.", stepToolText, "Step Cutting Tool", Field::StepTool,
         bits.openRiseStepTool, "Step Bit Tool Number Must Be a Positive Number."},
        {cutoffDiameterText, "Cutoff Bit Diameter", Field::CutoffDiameter, bits.openRiseCutoffRadius,
         "Cutoff Bit Diameter Must Be a Positive Number.", cutoffToolText, "Cutoff Tool", Field::CutoffTool,
         bits.openRiseCutoffTool, "Cutoff Tool Number Must Be a Positive Number."},
    };
    for (const BitCheck& bit : bitChecks) {
        // The diameter goes through a local variable first: when readReal refuses the text, the
        // edit shows "0" but the stored radius stays as it was.
        float diameter = 0.0f;
        if (!readReal(bit.diameterText, bit.diameterLabel, diameter, bit.diameterField, Limit::BitDiameter))
            return false;
        // Settings hold radii while the dialog shows diameters: 0.5 typed is stored as 0.25, and
        // open() doubles it again.
        bit.radius = ToFloat(static_cast<double>(diameter) / 2.0);
        // readReal lets 0 pass its sign test, so a bit of no size is caught here. The radius has
        // already been stored as 0 by then.
        if (!(bit.radius > 0.0f))
            return fail(bit.diameterMessage, bit.diameterField);
        if (!readInteger(bit.toolText, bit.toolLabel, bit.tool, bit.toolField))
            return false;
        // Tool 0 is refused separately, after it has been stored.
        if (bit.tool == 0)
            return fail(bit.toolMessage, bit.toolField);
    }

    // Reached only when every field passed, so a failed check leaves the material's drill flag
    // alone. Without a material the choice is dropped.
    if (int* flag = drillFlag())
        *flag = drillIndex == 0 ? 0 : 1;
    return true;
}

// The corner radius is not among the texts handed to the file.
std::string OpenRiseConfigController::fileText()
{
    // The file takes the fields as they stand; none of them is read into the settings.
    const OpenRiseConfigTexts texts{treadThicknessText, offsetText,         noseLengthText,
                                    stepDiameterText,   stepToolText,       cutoffDiameterText,
                                    cutoffToolText,     drillIndex == 0 ? "YES" : "NO"};
    return FormatOpenRiseConfigFile(texts);
}

} // namespace torvelix
