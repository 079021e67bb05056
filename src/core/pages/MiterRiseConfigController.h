#pragma once
// The Miter Rise configuration dialog without its window: its fields as text and its
// buttons, reading and writing the settings and the configuration files.

#include "pages/ConfigDialogController.h"
#include "stringers/miterrise/MiterRiseConfig.h"

#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
class Operator;

// The dialog's four edits, in the order "OK" checks them.
enum class MiterRiseConfigField { MiterDiameter, MiterTool, CutoffDiameter, CutoffTool };

// The dialog without its window: its fields as text, and its buttons.
class MiterRiseConfigController : public ConfigDialogController {
public:
    MiterRiseConfigController(PageSession& session, Operator& op);

    std::string miterDiameterText;  // "Miter Cut:" "Tool Diameter"
    std::string miterToolText;      // "Miter Cut:" "Tool Number"
    std::string cutoffDiameterText; // "Cutoff:" "Tool Diameter"
    std::string cutoffToolText;     // "Cutoff:" "Tool Number"

    // Fills the fields from the settings (diameters are twice the radii held).
    void open() override;
    // Takes the fields in order, each stored as soon as it passes. The first that fails
    // becomes 0 in the settings, its text is emptied and its message shown; it is
    // returned so that the dialog gives it the focus and stays open. Nothing when every
    // field passed and the dialog may close.
    std::optional<MiterRiseConfigField> ok();

private:
    std::string fileText() override;
};

} // namespace torvelix
