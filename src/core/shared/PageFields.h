#pragma once
#include "util/IndexIn.h"
// The controls of a stringer page as text and lists, without widgets: the page's
// controller reads and writes these, and the window shows them.

#include <map>
#include <string>
#include <vector>

namespace torvelix {

enum class FieldId {
    StringerType,
    Material,
    Fixture,
    Rises,
    RiseHeight,
    RoughCut,
    TopCut,
    TopExtra,
    TopAllowance,
    BottomCut,
    BottomExtra,
    BottomAllowance,
    MaterialLength,
    StringersToCut,
    ConfigurationFile,
    // Box page
    RiserMaterial,
    OffsetAmount,
    ShimAmount,
    // Box and Miter Rise pages
    ShiftDistance,
    // Miter Rise page
    FixedTopWidth,
    // Open Rise page
    Clearance,
    Lander,
};

// One control: an edit's text, or a list's entries and the selected index (-1: none);
// whether it (and its label) is shown, and whether it takes input.
struct FieldState {
    std::string text;
    std::vector<std::string> items;
    int selection = -1;
    bool visible = true;
    bool enabled = true;
};

class PageFields {
public:
    FieldState& operator[](FieldId id) { return m_fields[id]; }
    const std::string& text(FieldId id) { return m_fields[id].text; }
    void setText(FieldId id, std::string text) { m_fields[id].text = std::move(text); }
    int selection(FieldId id) { return m_fields[id].selection; }
    // Selects index in a list; an index that names no entry leaves the list without a
    // selection, as a list control does.
    void select(FieldId id, int index)
    {
        FieldState& field = m_fields[id];
        field.selection = IndexIn(index, field.items.size()) ? index : -1;
    }
    void setItems(FieldId id, std::vector<std::string> items)
    {
        m_fields[id].items = std::move(items);
        m_fields[id].selection = -1;
    }

private:
    std::map<FieldId, FieldState> m_fields;
};

} // namespace torvelix
