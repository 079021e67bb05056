#pragma once

#include <QIcon>
#include <QImage>

namespace torvelix {

// The application's icon: a notched stringer board, drawn at the common sizes.
QIcon MakeAppIcon();

// The icon drawn on a transparent size x size picture (the same drawing as
// packaging/torvelix.svg).
QImage DrawAppIcon(int size);

} // namespace torvelix
