#include "util/CText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace torvelix {

namespace {

// The "C" locale for the converting functions, whatever locale the process runs in.
locale_t cLocale()
{
    // Created once on first use and kept until exit, because later calls go on using the same
    // object.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Formatting uses the calling thread's locale; switch it to "C" for the call.
class CLocaleScope {
public:
    // uselocale returns the locale it replaces, which the destructor puts back on every way out.
    // Other threads keep theirs.
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// Where long has 64 bits, 3000000000 comes out as 2147483647 instead of wrapping to a negative
// number.
int saturateToInt(long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

std::string VCFormat(const char* format, va_list args)
{
    CLocaleScope scope;
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::vector<char> big(static_cast<size_t>(length) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<size_t>(length));
}

std::string CFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VCFormat(format, args);
    va_end(args);
    return text;
}

void AppendFixed3(std::string& text, double value)
{
    // A float's value times 1000 is exact in a double (24 bits of mantissa times the 7
    // of 125): rounding that to a whole number, ties to even as printf rounds, gives the
    // three decimals exactly. Most numbers written are floats; the rest take to_chars.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && static_cast<double>(static_cast<float>(value)) == value) {
        const auto thousandths = static_cast<std::uint64_t>(std::nearbyint(magnitude * 1000.0));
        char digits[24];
        char* end = digits;
        if (std::signbit(value))
            *end++ = '-';
        end = std::to_chars(end, digits + sizeof digits, thousandths / 1000).ptr;
        const auto fraction = static_cast<unsigned>(thousandths % 1000);
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 100);
        *end++ = static_cast<char>('0' + fraction / 10 % 10);
        *end++ = static_cast<char>('0' + fraction % 10);
        text.append(digits, end);
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (result.ec == std::errc())
        text.append(buffer, result.ptr);
    else
        text += CFormat("%.3f", value); // beyond the buffer: very large values
}

double CStrtod(const char* text)
{
    return strtod_l(text, nullptr, cLocale());
}

int CStrtol(const char* text, int base)
{
    return saturateToInt(strtol_l(text, nullptr, base, cLocale()));
}

int CAtoi(const char* text)
{
    return CStrtol(text, 10);
}

double CAtof(const char* text)
{
    return CStrtod(text);
}

std::string KeptDecimals(double value)
{
    const float stored = ToFloat(value);
    std::string text;
    for (int decimals = 3; decimals <= 6; ++decimals) {
        text = CFormat("%.*f", decimals, value);
        if (ToFloat(CStrtod(text.c_str())) == stored)
            break;
    }
    return text;
}

float ToFloat(double value)
{
    if (std::isnan(value))
        return static_cast<float>(value);
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

namespace {

// text with each ASCII letter of the case that begins at first moved to the case that
// begins at other (bytes above 127 unchanged).
std::string withCase(std::string_view text, char first, char other)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= first && c <= first + ('z' - 'a'))
            c = static_cast<char>(c - first + other);
    }
    return result;
}

} // namespace

std::string UpperCase(std::string_view text)
{
    return withCase(text, 'a', 'A');
}

std::string LowerCase(std::string_view text)
{
    return withCase(text, 'A', 'a');
}

bool StartsWithNoCase(std::string_view text, std::string_view key)
{
    if (text.size() < key.size())
        return false;
    // Compared in place: the settings readers try every key on every line.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (upper(text[i]) != upper(key[i]))
            return false;
    }
    return true;
}

} // namespace torvelix
