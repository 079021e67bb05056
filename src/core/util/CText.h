#pragma once
// Numbers and text exactly as the C library writes and reads them, in the "C" locale.
// Every number word of a program or settings file goes through these helpers.

#include <cstdarg>
#include <string>
#include <string_view>

namespace torvelix {

// printf-style formatting into a std::string ("%.3f", "%-.3f", "%.d", "%4f" ...).
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VCFormat(const char* format, va_list args);

// Appends value as "%.3f" writes it (correctly rounded, "-0.000" for a small negative),
// without going through printf: the motion lines write millions of these.
void AppendFixed3(std::string& text, double value);

// A size the operator typed, as it goes into a settings or configuration file: "%.3f"
// when three decimals read back as the same float (so a file of three-decimal values
// is written as it always was), otherwise the fewest decimals up to six that do, so
// that 0.1875 stays 0.1875 and half of a four-decimal diameter (0.09375) stays exact.
std::string KeptDecimals(double value);

// strtod of the "C" locale; reads what it can, 0 for no number.
double CStrtod(const char* text);
// strtol of the "C" locale, saturated to the 32-bit range the records hold.
int CStrtol(const char* text, int base);
// atoi / atof: decimal integer and real, reading what they can.
int CAtoi(const char* text);
double CAtof(const char* text);

// A double narrowed to the single-precision field it is stored in; values beyond
// the float range become +-infinity instead of undefined behaviour.
float ToFloat(double value);

// ASCII upper case, as toupper in the "C" locale (bytes above 127 unchanged).
std::string UpperCase(std::string_view text);
// ASCII lower case, as tolower in the "C" locale.
std::string LowerCase(std::string_view text);
// Case-blind comparison of the start of text with key.
bool StartsWithNoCase(std::string_view text, std::string_view key);

} // namespace torvelix
