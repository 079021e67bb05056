#pragma once
// The golden programs of a stringer page run through the command line: each case's
// options entered on the page must give its expected program unchanged.

#include "support/CliRun.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvelix::test {

inline void ExpectGoldenCasesThroughTheCommandLine(const std::string& command)
{
    const std::vector<std::filesystem::path> cases = GoldenCases(command);
    EXPECT_FALSE(cases.empty());
    for (const std::filesystem::path& dir : cases) {
        TempDir out;
        std::vector<std::string> args = {"--dir", dir.string(), command};
        for (const std::string& word : Words(TempDir::ReadWhole(dir / "args")))
            args.push_back(word);
        args.insert(args.end(), {"-o", (out / "p.tap").string()});
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << dir << run.err;
        EXPECT_EQ(out.read("p.tap"), TempDir::ReadWhole(dir / "expected.tap")) << dir;
        EXPECT_EQ(run.out.rfind("Material Length Required: ", 0), 0u) << dir;
    }
}

} // namespace torvelix::test
