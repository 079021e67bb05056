#include "util/InchText.h"

#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A run of digits at pos; its text, and pos moved past it.
std::string_view takeDigits(std::string_view text, size_t& pos)
{
    const size_t start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

// A whole number of digits read as a double: no integer overflow however long it is.
double digitsValue(std::string_view digits)
{
    return CStrtod(std::string(digits).c_str());
}

// "N/D" from pos to the end of text; its value, or nothing.
std::optional<double> fraction(std::string_view text, size_t pos, bool proper)
{
    const std::string_view numerator = takeDigits(text, pos);
    if (numerator.empty() || pos >= text.size() || text[pos] != '/')
        return std::nullopt;
    ++pos;
    const std::string_view denominator = takeDigits(text, pos);
    if (denominator.empty() || pos != text.size())
        return std::nullopt;
    const double top = digitsValue(numerator);
    const double bottom = digitsValue(denominator);
    // A denominator too long for a double would make any fraction 0: not a length.
    if (bottom == 0.0 || !std::isfinite(top) || !std::isfinite(bottom) || (proper && top >= bottom))
        return std::nullopt;
    return top / bottom;
}

// The unsigned part of a length, from pos to the end of text.
std::optional<double> magnitude(std::string_view text, size_t pos)
{
    const size_t start = pos;
    const std::string_view whole = takeDigits(text, pos);
    if (pos == text.size())
        return whole.empty() ? std::nullopt : std::optional<double>(digitsValue(whole));

    const char next = text[pos];
    if (next == '/')
        return fraction(text, start, false);
    if (next == '.') {
        ++pos;
        const std::string_view decimals = takeDigits(text, pos);
        if (pos != text.size() || (whole.empty() && decimals.empty()))
            return std::nullopt;
        // strtod reads the decimal exactly as the settings readers do.
        return CStrtod(std::string(text.substr(start)).c_str());
    }
    if (whole.empty())
        return std::nullopt;
    // A mixed number: the whole inches, blanks or one "-", then a proper fraction.
    if (next == '-') {
        ++pos;
    } else if (isBlank(next)) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    } else {
        return std::nullopt;
    }
    const std::optional<double> part = fraction(text, pos, true);
    if (!part)
        return std::nullopt;
    return digitsValue(whole) + *part;
}

} // namespace

std::optional<double> ParseInches(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    double sign = 1.0;
    size_t pos = 0;
    if (text[0] == '+' || text[0] == '-') {
        sign = text[0] == '-' ? -1.0 : 1.0;
        pos = 1;
    }
    const std::optional<double> value = magnitude(text, pos);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return sign * *value;
}

std::string InchTextMessage(std::string_view fieldName)
{
    return std::string(fieldName) + ": type inches as 7.375 or 7 3/8.";
}

std::string ExactInchText(float value)
{
    const std::string decimals = CFormat("%.3f", static_cast<double>(value));
    if (const std::optional<double> read = ParseInches(decimals); read && ToFloat(*read) == value)
        return decimals;
    if (!std::isfinite(value) || std::fabs(value) >= 100000.0f)
        return decimals;
    // A rise is a total over a count: denominators up to 512 cover a sixteenth over 32
    // rises. The smallest denominator whose fraction is the same float is the one shown.
    constexpr int kLargestDenominator = 512;
    const double magnitudeValue = std::fabs(static_cast<double>(value));
    const double whole = std::floor(magnitudeValue);
    const double part = magnitudeValue - whole;
    for (int denominator = 2; denominator <= kLargestDenominator; ++denominator) {
        const double numerator = std::round(part * denominator);
        if (numerator <= 0.0 || numerator >= denominator)
            continue;
        const double exact = whole + numerator / denominator;
        if (ToFloat(value < 0.0f ? -exact : exact) != value)
            continue;
        const char* sign = value < 0.0f ? "-" : "";
        return whole > 0.0 ? CFormat("%s%.0f %.0f/%d", sign, whole, numerator, denominator)
                           : CFormat("%s%.0f/%d", sign, numerator, denominator);
    }
    return decimals;
}

} // namespace torvelix
