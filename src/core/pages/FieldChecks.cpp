/*
 * Checks an edit's text one character at a time, then tests the sign of the value for unsigned
 * fields.
 */
#include "pages/FieldChecks.h"

#include "util/CText.h"

#include <string>

namespace torvelix {

bool CheckNumberText(std::string_view text, bool isSigned)
{
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!(digit || c == '.' || (isSigned && c == '-')))
            return false;
    }
    return isSigned || cAtof(std::string(text).c_str()) >= 0.0;
}

} // namespace torvelix
