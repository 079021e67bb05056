#pragma once
// Writes the moves of a checked program again in a one-head controller's dialect: the
// boards one after the other (the Z head's first), every coordinate in table coordinates
// (the controller's G54 zero at the table's origin, Z 0 on the table surface), a tool
// change wherever the bit changes, the drill cycles as the pecks the program drilled.

#include "translate/ControllerProfile.h"
#include "translate/NativeMoves.h"

#include <string>

namespace torvelix {

struct WrittenTranslation {
    bool ok = false;
    std::string program;  // "\n" line ends
    std::string problem;  // why nothing was written, in a sentence
};

WrittenTranslation WriteTranslation(const NativeMoves& moves, const ControllerProfile& profile);

// The text of a comment as a profile may carry it: no brackets, parentheses or semicolons.
std::string CommentText(std::string_view text);

} // namespace torvelix
