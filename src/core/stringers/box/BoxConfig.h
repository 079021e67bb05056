#pragma once
// The Box configuration: the housed-stringer construction, the route and cut-off bits,
// the cut type that chooses the box generator, and the .BOX files a shop keeps one per
// stair style.

#include "shared/ConfigFile.h"

#include <array>

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;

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

} // namespace torvelix
