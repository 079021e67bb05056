/*
 * Reads pairs straight from a stream and fills the job field by field, sharing only IndexOf with
 * the general parser. It takes fewer options than that one: --riser, --offset-amount,
 * --shim-amount and --lander throw here as unknown.
 */
#pragma once
// Reads a miter-rise golden case's job, written as the command line's options, into a
// StairJob and the two values the page keeps outside it: the fixed top width and the
// fixture's start Y.

#include "pages/StairJob.h"
#include "support/JobArgs.h"

#include <optional>

namespace torvelix::test {

struct MiterRiseArgs {
    StairJob job;
    // Empty when the option is absent, so a given 0 can be told from no value.
    std::optional<float> topWidth;  // --top-width
    std::optional<float> yPosition; // --y-position
};

inline MiterRiseArgs ParseMiterRiseArgs(const std::string& args)
{
    MiterRiseArgs parsed;
    StairJob& job = parsed.job;
    std::istringstream in(args);
    std::string option;
    std::string value;
    // The stream splits at blanks and gives quotes no meaning, which suits these cut names, all
    // single words. An option without a value ends the loop unread.
    while (in >> option >> value) {
        const float real = std::strtof(value.c_str(), nullptr);
        if (option == "--type")
            job.stringerType = IndexOf(value, {"BOTH", "LEFT", "RIGHT"});
        else if (option == "--material")
            job.material = std::atoi(value.c_str());
        else if (option == "--fixture")
            job.fixture = std::atoi(value.c_str());
        else if (option == "--rises")
            job.rises = std::atoi(value.c_str());
        else if (option == "--rise")
            job.riseHeight = real;
        else if (option == "--run")
            job.run = real;
        else if (option == "--top-cut")
            job.topCut = IndexOf(value, {"REG", "NONE", "WRAP", "CUT"});
        else if (option == "--bottom-cut")
            job.bottomCut = IndexOf(value, {"REG", "BULLNOSE", "NONE", "LONGCUT"});
        else if (option == "--top-allowance")
            job.topAllowance = real;
        else if (option == "--bottom-allowance")
            job.bottomAllowance = real;
        else if (option == "--top-extra")
            job.topExtra = real;
        else if (option == "--bottom-extra")
            job.bottomExtra = real;
        else if (option == "--top-width")
            parsed.topWidth = real;
        else if (option == "--y-position")
            parsed.yPosition = real;
        else if (option == "--stringers")
            continue;
        else
            throw std::runtime_error("unknown option " + option);
    }
    // The cut codes above follow the same order as the miterrise lists in ListsOf, WRAP being 2
    // and LONGCUT 3; keep both in step.
    job.stringersPerProgram = job.stringerType == 0 ? 2 : 1;
    return parsed;
}

} // namespace torvelix::test
