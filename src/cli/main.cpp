#include "CommandLine.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    std::vector<std::string> args(argv + 1, argv + argc);
    return torvelix::RunCommandLine(args, std::cout, std::cerr);
}
