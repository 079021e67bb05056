#include "CommandLine.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 1;
    // A failure no command expected (out of memory, say) is reported and fails the run;
    // it never aborts the program.
    try {
        status = torvelix::RunCommandLine(args, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << "torvelix-cli: " << failure.what() << "\n";
    } catch (...) {
        std::cerr << "torvelix-cli: an unknown error stopped the run\n";
    }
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
