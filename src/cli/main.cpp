#include "CommandLine.h"

#include <clocale>
#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = torvelix::RunCommandLine(args, std::cout, std::cerr);
    // What the run printed is part of its result: a report that could not be written
    // (a closed or full output) fails the run.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0) {
        std::cerr << "torvelix-cli: cannot write the report to the standard output\n";
        if (status == 0)
            status = 1;
    }
    return status;
}
