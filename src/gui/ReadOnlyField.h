#pragma once

#include <QLineEdit>
#include <QPalette>

namespace torvelix {

// A field the operator reads but does not type into: it looks like the window behind it
// rather than an edit, and Tab passes it by.
inline void MarkReadOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

} // namespace torvelix
