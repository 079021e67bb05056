/*
 * Turns the text of number options into integers and reports a bad command line with exit status
 * 2.
 */
#include "UsageError.h"

#include <cstdlib>

namespace torvelix {

int WholeOption(const std::string& option, const std::string& text, long largest)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol returns LONG_MAX for digits beyond its range, which the default largest refuses.
    if (text.empty() || *end != '\0' || value < 0 || value > largest)
        throw UsageError{option + " takes a whole number, not " + text};
    return static_cast<int>(value);
}

int ReportUsage(std::ostream& err, const UsageError& usage)
{
    err << "torvelix-cli: " << usage.problem << "\n";
    return 2;
}

} // namespace torvelix
