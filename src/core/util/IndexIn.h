#pragma once
// Whether a list index the operator's choices or a record hold (an int, -1 for none)
// names an item of a list of size items.

#include <cstddef>

namespace torvelix {

inline bool IndexIn(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace torvelix
