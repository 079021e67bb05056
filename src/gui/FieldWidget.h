#pragma once

#include <QWidget>

#include <map>

namespace torvelix {

// The widget of a field kept in one of a window's two maps (its edits and its lists);
// nullptr when neither holds it.
template <typename Id, typename Edit, typename List>
QWidget* FieldWidget(const std::map<Id, Edit*>& edits, const std::map<Id, List*>& lists, Id id)
{
    if (auto edit = edits.find(id); edit != edits.end())
        return edit->second;
    if (auto list = lists.find(id); list != lists.end())
        return list->second;
    return nullptr;
}

} // namespace torvelix
