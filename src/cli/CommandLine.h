#pragma once
// torvelix-cli: the pages' jobs without a window, driven by the same core code.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// Runs one command line (without the program name). Returns the exit status: 0 done,
// 1 the job or the settings were refused (the reason is on err), 2 a usage error.
// Global options (--dir DIR, --help, --version) may stand before or after the command.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage of command (its synopsis and options), or of every command when command is
// none of them.
std::string CommandUsage(std::string_view command);

// "unknown option --rize (did you mean --rise?)": an option command does not take, with
// the closest one it (or the command line as a whole) does take.
std::string UnknownOptionProblem(std::string_view command, std::string_view option);

} // namespace torvelix
