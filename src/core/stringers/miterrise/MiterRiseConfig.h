#pragma once
// The Miter Rise configuration: the miter bit that routs the mitres and the cut-off bit
// that cuts the stringer out, and their .MRS files.

#include "shared/ConfigFile.h"

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;

// The text of an .MRS file: the diameters with three decimals, the tool numbers as typed.
std::string FormatMiterRiseConfigFile(double miterDiameter, const std::string& miterToolText,
                                      double cutoffDiameter, const std::string& cutoffToolText);

// Reads an .MRS file's text into the Miter Rise page's bit settings.
ConfigRead ParseMiterRiseConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals);

} // namespace torvelix
