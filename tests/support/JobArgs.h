#pragma once
// Reads a golden case's job, written as the command line's job options
// ("--type LEFT --rises 12 --rise 7.375 ..."), into a StairJob.

#include "pages/StairJob.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvelix::test {

inline int IndexOf(const std::string& word, const std::vector<std::string>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == word)
            return static_cast<int>(i);
    }
    throw std::runtime_error("unknown list word " + word);
}

inline StairJob ParseOpenJobArgs(const std::string& args)
{
    StairJob job;
    std::istringstream in(args);
    std::string option;
    std::string value;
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
            job.topCut = IndexOf(value, {"REG", "NONE"});
        else if (option == "--bottom-cut")
            job.bottomCut = IndexOf(value, {"REG", "BULLNOSE", "NONE"});
        else if (option == "--top-allowance")
            job.topAllowance = real;
        else if (option == "--bottom-allowance")
            job.bottomAllowance = real;
        else if (option == "--top-extra")
            job.topExtra = real;
        else if (option == "--bottom-extra")
            job.bottomExtra = real;
        else if (option == "--stringers")
            continue;
        else
            throw std::runtime_error("unknown option " + option);
    }
    job.stringersPerProgram = job.stringerType == 0 ? 2 : 1;
    return job;
}

} // namespace torvelix::test
