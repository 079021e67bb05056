#pragma once
// The Box configuration: the housed-stringer construction, the route and cut-off bits,
// the cut type that chooses the box generator, and the .BOX files a shop keeps one per
// stair style.

#include <array>
#include "shared/ConfigFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct PageSession;
class Operator;

// The dialog's edits, in the order they are checked.
enum class BoxField {
    TreadThickness,
    TreadGap,
    RiserGap,
    SolidRiserThickness,
    PlyRiserThickness,
    Relief,
    Offset,
    NoseOverhang,
    WedgeAngle,
    RouteDiameter,
    RouteAngle,
    RouteTool,
    CutoffDiameter,
    CutoffTool,
    DrillDepth,
    ShortRiseLimit,  // "Add Correction to Rise Heights Less Than:"
    ShortRiseAmount, // "Amount to Add to Relief:"
};
inline constexpr size_t kBoxFieldCount = static_cast<size_t>(BoxField::ShortRiseAmount) + 1;

// The texts a .BOX file is written from: the dialog's fields as shown.
struct BoxFileTexts {
    std::array<std::string, kBoxFieldCount> fields;
    float wedgeAngle = 0.0f; // the angle fields read as reals
    float routeAngle = 0.0f;
    bool drill = true;       // "YES"
};

// The text of a .BOX file ("\n" line ends; the file gets "\r\n").
std::string FormatBoxConfigFile(const BoxFileTexts& texts);

// Reads a .BOX file's text into the box construction, its bits and the Box page's
// material's drill flag.
ConfigRead ParseBoxConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals);

// The dialog without its window. What a check or a load stores goes straight into the
// settings and stays there, even when the dialog is then cancelled.
class BoxConfigController {
public:
    BoxConfigController(PageSession& session, Operator& op);

    std::string& text(BoxField field) { return m_texts[static_cast<size_t>(field)]; }
    const std::string& text(BoxField field) const { return m_texts[static_cast<size_t>(field)]; }

    std::vector<std::string> drillItems;   // the sorted list "NO", "YES"
    std::string drillText;                 // "Drill:", editable
    std::vector<std::string> cutTypeItems; // "STEP", "CONTINUOUS", "CONTINUOUS WITH CENTERCUT"
    int cutType = 0;                       // the selection in the cut type list
    bool useShortRise = false;             // "Use Short Rise Correction"
    // The field the last failed check emptied; the window gives it the focus.
    std::optional<BoxField> focused;

    // Fills the fields from the settings.
    void open();
    // Checks and stores every field; false (with the field's message) when one is not
    // accepted, and the dialog stays open.
    bool ok();
    // Another cut type chosen: the whole dialog is checked and stored, as by ok().
    bool cutTypeChanged(int index);
    // The check box: shows the short rise fields with the stored values, or hides them.
    void setShortRise(bool checked);
    // Loads a .BOX file the operator chooses into the settings and the fields.
    void load();
    // Saves the fields to a .BOX file the operator chooses.
    void save();

private:
    bool checkAndStore();

    PageSession& m_session;
    Operator& m_operator;
    std::array<std::string, kBoxFieldCount> m_texts;
};

} // namespace torvelix
