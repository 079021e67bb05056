/*
 * Moves the miter and cutoff bits between the dialog's text fields and the session's remembered
 * settings. The fields hold diameters while the settings hold radii, so values are doubled on the
 * way out and halved on the way in. ok() validates before the dialog may close, whereas fileText()
 * stores the diameters without those checks when a file is saved.
 */
#include "pages/MiterRiseConfigController.h"

#include "stringers/miterrise/MiterRiseConfig.h"
#include "shared/PageSession.h"
#include "shared/ConfigFile.h"
#include "shared/FieldChecks.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

MiterRiseConfigController::MiterRiseConfigController(PageSession& session, Operator& op)
    : ConfigDialogController(session, op, kMiterRisePage, "MRS", ParseMiterRiseConfigText)
{
}

void MiterRiseConfigController::open()
{
    const MiterRiseRemembered& bits = m_session.stringer.miterRisePage;
    // Bit sizes show the decimals they were typed with.
    miterDiameterText = KeptDecimals(2.0 * bits.routerRadius);
    miterToolText = CFormat("%d", bits.routerTool);
    cutoffDiameterText = KeptDecimals(2.0 * bits.cutoffRadius);
    cutoffToolText = CFormat("%d", bits.cutoffTool);
}

std::optional<MiterRiseConfigField> MiterRiseConfigController::ok()
{
    MiterRiseRemembered& bits = m_session.stringer.miterRisePage;
    // Each row sets either radius or tool, and the null pointer of the other selects the branch
    // below. The text is held by reference, so clearing it empties the dialog's own field.
    struct Check {
        MiterRiseConfigField field;
        std::string& text;
        float* radius; // a diameter field, held as half its value
        int* tool;     // a tool number field
        int lowestTool;
        const char* message;
    } checks[] = {
        {MiterRiseConfigField::MiterDiameter, miterDiameterText, &bits.routerRadius, nullptr, 0,
         "Miter Bit Diameter must be positive."},
        {MiterRiseConfigField::MiterTool, miterToolText, nullptr, &bits.routerTool, 1,
         "Miter Tool Number must be positive."},
        {MiterRiseConfigField::CutoffDiameter, cutoffDiameterText, &bits.cutoffRadius, nullptr, 0,
         "Cutoff Bit Diameter must be positive."},
        {MiterRiseConfigField::CutoffTool, cutoffToolText, nullptr, &bits.cutoffTool, 1,
         "Cutoff Tool Number must be positive."},
    };
    for (Check& check : checks) {
        bool passes = false;
        std::string problem;
        if (check.radius) {
            // A diameter in inches as the pages read them ("1/2"), within a bit's range.
            const std::string_view message = check.message;
            // The label is cut from the message, so "Miter Bit Diameter must be positive." gives
            // "Miter Bit Diameter". A new row's message needs " must" after its label.
            const std::string_view label = message.substr(0, message.find(" must"));
            const std::optional<double> diameter = ReadDialogNumber(check.text, label, true, problem);
            *check.radius = diameter ? ToFloat(*diameter / 2.0) : 0.0f;
            // "1/2" reads as 0.5 and is held as 0.25; a zero or negative diameter fails here.
            passes = diameter && *check.radius > 0.0f;
            // The limit applies to the full diameter, not to the radius stored.
            if (passes && !InRange(Limit::BitDiameter, *diameter)) {
                problem = OutOfRangeMessage(label, Limit::BitDiameter);
                passes = false;
            }
            if (!passes)
                *check.radius = 0.0f;
        } else {
            // An empty text passes the character check but reads as 0, which is below the lowest
            // tool of 1 and so is refused.
            const bool number = CheckNumberText(check.text, false);
            *check.tool = number ? CAtoi(check.text.c_str()) : 0;
            passes = number && *check.tool >= check.lowestTool;
            if (!passes)
                *check.tool = 0;
        }
        if (!passes) {
            check.text.clear();
            // The row's own message is shown only if the checks left no more specific problem
            // text.
            m_operator.message(problem.empty() ? check.message : problem);
            // Rows before this one keep their new values in the settings, and rows after it have
            // not been read.
            return check.field;
        }
    }
    return std::nullopt;
}

std::string MiterRiseConfigController::fileText()
{
    // The diameters are taken as typed, without the check of "OK".
    MiterRiseRemembered& bits = m_session.stringer.miterRisePage;
    // Both radii are stored before the text is formatted, because the diameters written are
    // computed back from them. The tool numbers go to the file as typed and leave the settings
    // alone.
    bits.routerRadius = ToFloat(CAtof(miterDiameterText.c_str()) / 2.0);
    bits.cutoffRadius = ToFloat(CAtof(cutoffDiameterText.c_str()) / 2.0);
    return FormatMiterRiseConfigFile(2.0 * bits.routerRadius, miterToolText, 2.0 * bits.cutoffRadius,
                                     cutoffToolText);
}

} // namespace torvelix
