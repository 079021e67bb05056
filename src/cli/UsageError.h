#pragma once
// A command line that names no job the command can run: the command stops reading it,
// says why on stderr and exits with status 2.

#include <ostream>
#include <string>

namespace torvelix {

struct UsageError {
    std::string problem;
};

// The option's value as a whole number from 0 to largest ("--layout takes a whole
// number, not 2x" otherwise).
int WholeOption(const std::string& option, const std::string& text, long largest = 100000);

// "torvelix-cli: " and the problem on err; the exit status of a usage error.
int ReportUsage(std::ostream& err, const UsageError& usage);

} // namespace torvelix
