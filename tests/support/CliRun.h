#pragma once
// The command line run in the test's process, with what it printed.

#include "CommandLine.h"
#include "support/JobArgs.h"
#include "support/TempDir.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace torvelix::test {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

// The words of a golden case's args file, a quoted cut name kept whole.
inline std::vector<std::string> Words(const std::string& text)
{
    return SplitArgs(text);
}

// A shop's two settings files copied into a test's folder.
inline void CopyShop(const std::filesystem::path& from, const TempDir& to)
{
    std::filesystem::copy_file(from / "setup.ini", to / "setup.ini");
    std::filesystem::copy_file(from / "stringer.ini", to / "stringer.ini");
}

} // namespace torvelix::test
