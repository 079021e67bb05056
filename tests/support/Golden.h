#pragma once
// Golden programs: tests/golden/<kind>/<case>/ holds a shop (setup.ini, stringer.ini), the
// job as the command line's options (args) and the program it must give (expected.tap).

#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace torvelix::test {

// The case folders of one kind, in name order.
inline std::vector<std::filesystem::path> GoldenCases(const std::string& kind)
{
    std::vector<std::filesystem::path> cases;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TORVELIX_GOLDEN_DIR) / kind))
        if (entry.is_directory())
            cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The case's job options, without the line end.
inline std::string ReadGoldenArgs(const std::filesystem::path& dir)
{
    std::string args = TempDir::ReadWhole(dir / "args");
    while (!args.empty() && (args.back() == '\n' || args.back() == '\r'))
        args.pop_back();
    return args;
}

} // namespace torvelix::test
