#pragma once
// The Open configuration: the one bit that cuts open stringers, and its .OPN files.

#include "shared/ConfigFile.h"

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;

// The text of an .OPN file.
std::string FormatOpenConfigFile(double diameter, const std::string& toolNumberText);

// Reads an .OPN file's text into the Open page's bit settings.
ConfigRead ParseOpenConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals);

} // namespace torvelix
