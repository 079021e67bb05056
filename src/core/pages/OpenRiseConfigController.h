#pragma once
// The Open Rise configuration dialog without its window: its fields as text and its
// buttons, reading and writing the settings and the configuration files.

#include "pages/ConfigDialogController.h"
#include "stringers/openrise/OpenRiseConfig.h"

#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
class Operator;

// The dialog without its window: its fields as text, the drill list, and its buttons.
class OpenRiseConfigController : public ConfigDialogController {
public:
    // The edits, in the order the OK check reads them.
    enum class Field { TreadThickness, CornerRadius, Nose, Offset, StepDiameter, StepTool, CutoffDiameter, CutoffTool };

    OpenRiseConfigController(PageSession& session, Operator& op);

    std::string treadThicknessText; // "Tread Thickness:"
    std::string cornerRadiusText;   // "Corner Radius:" (hidden)
    std::string noseLengthText;     // "Nose Length:"
    std::string offsetText;         // "Offset:"
    std::string stepDiameterText;   // "Step:" Diameter
    std::string stepToolText;       // "Step:" Number
    std::string cutoffDiameterText; // "Cutoff:" Diameter
    std::string cutoffToolText;     // "Cutoff:" Number
    int drillIndex = 0;             // "Drill:" 0 "YES", 1 "NO"

    // Fills the fields from the settings and the page's material.
    void open() override;
    // The OK check: each field is stored as soon as it is read; the first bad one ends the
    // check with its message. True when every field passed.
    bool check();
    // The field the last failed check stopped at.
    std::optional<Field> failedField() const { return m_failed; }

private:
    std::string fileText() override;
    bool readReal(std::string& text, const char* label, float& target, Field field, Limit limit);
    bool readInteger(std::string& text, const char* label, int& target, Field field);
    bool fail(const char* message, Field field);
    // The drill flag of the material the Open Rise page has selected; nullptr when the
    // page's material names no entry of the list.
    int* drillFlag();

    std::optional<Field> m_failed;
};

} // namespace torvelix
