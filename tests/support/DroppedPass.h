#pragma once
// A hand-made wrong translation: one pass of a translated program left out, at random.

#include "check/ProgramCheck.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace torvelix::test {

// program with one line that cuts across the board (at least 0.01 long) left out; its
// number in line. Not a line the next one says again after a section's name: left out,
// that line makes the same pass. Empty when the program has no such line.
template <class Pick>
std::string WithOnePassDropped(const std::string& program, const ControllerProfile& profile, const CheckShop& shop,
                               Pick& pick, size_t& line)
{
    std::vector<std::string> lines;
    std::istringstream read(program);
    for (std::string text; std::getline(read, text);)
        lines.push_back(text);
    auto place = [](const std::string& text) {
        const size_t x = text.find(" X");
        return x == std::string::npos ? std::string() : text.substr(x, text.find(" F") - x);
    };
    std::vector<size_t> passes;
    for (const SweptCut& cut : ReadTranslatedProgram(program, profile, shop).cuts) {
        if (cut.plunge || std::hypot(cut.x1 - cut.x0, cut.y1 - cut.y0) <= 0.01)
            continue;
        size_t next = static_cast<size_t>(cut.line);
        while (next < lines.size() && lines[next].find('G') == std::string::npos)
            ++next;
        if (next >= lines.size() || place(lines[next]) != place(lines[static_cast<size_t>(cut.line) - 1]))
            passes.push_back(static_cast<size_t>(cut.line));
    }
    if (passes.empty())
        return {};
    line = passes[static_cast<size_t>(pick(0, static_cast<int>(passes.size()) - 1))];
    std::string wrong;
    for (size_t number = 1; number <= lines.size(); ++number)
        if (number != line)
            wrong += lines[number - 1] + "\n";
    return wrong;
}

} // namespace torvelix::test
