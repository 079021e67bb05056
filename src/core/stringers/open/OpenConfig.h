#pragma once
// The Open configuration: the one bit that cuts open stringers, and its .OPN files.

#include "shared/ConfigFile.h"

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;
class Operator;

// The text of an .OPN file.
std::string FormatOpenConfigFile(double diameter, const std::string& toolNumberText);

// Reads an .OPN file's text into the Open page's bit settings.
ConfigRead ParseOpenConfigText(std::string_view text, PageSession& session, ConfigRefusals& refusals);

// The dialog without its window: its two fields as text, and its buttons.
class OpenConfigController {
public:
    OpenConfigController(PageSession& session, Operator& op);

    std::string diameterText;   // "Tool Diameter:"
    std::string toolNumberText; // "Tool Number:"

    // Fills the fields from the settings.
    void open();
    // Takes the fields that are numbers; ignores the others without a message.
    void ok();
    // Saves the fields to an .OPN file the operator chooses.
    void save();
    // Loads an .OPN file the operator chooses into the settings and the fields.
    void load();

private:
    PageSession& m_session;
    Operator& m_operator;
};


} // namespace torvelix
