#pragma once
// The Box configuration dialog without its window: its fields as text and its
// buttons, reading and writing the settings and the configuration files.

#include "pages/ConfigDialogController.h"
#include "stringers/box/BoxConfig.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct PageSession;
class Operator;

// The dialog without its window. What a check or a load stores goes straight into the
// settings and stays there, even when the dialog is then cancelled.
class BoxConfigController : public ConfigDialogController {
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
    void open() override;
    // Checks and stores every field; false (with the field's message) when one is not
    // accepted, and the dialog stays open.
    bool ok();
    // Another cut type chosen: the whole dialog is checked and stored, as by ok().
    bool cutTypeChanged(int index);
    // The check box: shows the short rise fields with the stored values, or hides them.
    void setShortRise(bool checked);

private:
    std::string fileText() override;
    bool checkAndStore();

    std::array<std::string, kBoxFieldCount> m_texts;
};

} // namespace torvelix
