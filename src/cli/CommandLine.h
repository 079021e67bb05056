#pragma once
// torvelix-cli: the pages' jobs without a window, driven by the same core code.

#include <iosfwd>
#include <string>
#include <vector>

namespace torvelix {

// Runs one command line (without the program name). Returns the exit status: 0 done,
// 1 the job or the settings were refused (the reason is on err), 2 a usage error.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace torvelix
