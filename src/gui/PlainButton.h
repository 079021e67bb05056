#pragma once

#include <QPushButton>

namespace torvelix {

// A push button named objectName (the tests find it by that name) that is never the
// dialog's default: Enter in a field does not press it.
inline QPushButton* PlainButton(const char* text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

} // namespace torvelix
