#pragma once
// The Open Rise configuration: tread thickness, nose length, offset, the step bit that
// routs the housings, the cut-off bit, whether the housings are drilled, and its .ORS
// files.

#include "shared/ConfigFile.h"

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;

// The fields of the dialog as text, in the order of the .ORS file.
struct OpenRiseConfigTexts {
    std::string treadThickness;
    std::string offset;
    std::string nose;
    std::string stepDiameter;
    std::string stepTool;
    std::string cutoffDiameter;
    std::string cutoffTool;
    std::string drill; // "YES" or "NO"
};

// The text of an .ORS file: each value as it stands in its field.
std::string FormatOpenRiseConfigFile(const OpenRiseConfigTexts& texts);

// Reads an .ORS file's text into the Open Rise settings, its bits and the Open Rise
// page's material's drill flag.
ConfigRead ParseOpenRiseConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals);

} // namespace torvelix
