#pragma once
// The Open configuration dialog without its window: its fields as text and its
// buttons, reading and writing the settings and the configuration files.

#include "pages/ConfigDialogController.h"
#include "stringers/open/OpenConfig.h"

#include <optional>
#include <string>

namespace torvelix {

struct PageSession;
class Operator;

// The dialog without its window: its two fields as text, and its buttons.
class OpenConfigController : public ConfigDialogController {
public:
    OpenConfigController(PageSession& session, Operator& op);

    std::string diameterText;   // "Tool Diameter:"
    std::string toolNumberText; // "Tool Number:"

    // Fills the fields from the settings.
    void open() override;
    // Takes the fields that are numbers; ignores the others without a message.
    void ok();

private:
    std::string fileText() override;
};

} // namespace torvelix
