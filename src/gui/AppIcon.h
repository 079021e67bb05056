#pragma once

#include <QIcon>

namespace torvelix {

// The application's icon: a notched stringer board, drawn at the common sizes.
QIcon MakeAppIcon();

} // namespace torvelix
