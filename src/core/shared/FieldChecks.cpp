/*
 * Checks what is typed into number fields in two steps, first whether the text reads as a number
 * and then whether the value lies in the field's range, with the message for a failure.
 */
#include "shared/FieldChecks.h"

#include "shared/PageDescription.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <string>

namespace torvelix {

bool CheckNumberText(std::string_view text, bool isSigned)
{
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!(digit || c == '.' || (isSigned && c == '-')))
            return false;
    }
    return isSigned || CAtof(std::string(text).c_str()) >= 0.0;
}

std::optional<double> ReadInchesText(std::string_view text)
{
    if (text.empty())
        return 0.0; // a field not filled in, as it always read
    return ParseInches(text);
}

std::optional<double> ReadDialogNumber(std::string_view text, std::string_view label, bool inches,
                                       std::string& problem)
{
    // Cleared first, so that an empty problem beside a missing value means the text was no plain
    // number.
    problem.clear();
    if (inches) {
        const std::optional<double> value = ReadInchesText(text);
        if (!value)
            problem = InchTextMessage(label);
        return value;
    }
    if (CheckNumberText(text, false))
        return CAtof(std::string(text).c_str());
    return std::nullopt;
}

std::optional<Limit> FieldLimit(FieldId id)
{
    return DescribeField(id).limit;
}

std::string FieldRangeProblem(FieldId id, std::string_view label, double value)
{
    const std::optional<Limit> limit = FieldLimit(id);
    if (!limit)
        return {};
    // Only an exact 0 in these three fields is excused: with limits of 1 to 24, a rise height of 0
    // passes while 0.5 gives the message.
    const bool notYetEntered =
        value == 0.0 && (id == FieldId::Rises || id == FieldId::RiseHeight || id == FieldId::RoughCut);
    if (notYetEntered || InRange(*limit, value))
        return {};
    return OutOfRangeMessage(label, *limit);
}

} // namespace torvelix
