#pragma once
// A list's items as the controller gives them: refilled only when they differ, so that
// a refresh keeps the open list, its scroll position and its signals quiet.

#include <QComboBox>
#include <QStringList>

#include <string>
#include <vector>

namespace torvelix {

inline void SetComboItems(QComboBox* combo, const std::vector<std::string>& items)
{
    QStringList texts;
    for (const std::string& item : items)
        texts << QString::fromStdString(item);
    bool same = combo->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i)
        same = combo->itemText(i) == texts[i];
    if (!same) {
        combo->clear();
        combo->addItems(texts);
    }
}

} // namespace torvelix
