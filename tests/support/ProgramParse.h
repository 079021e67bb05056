#pragma once
// Reads a written program back into its motion lines, for checks of what the program
// means rather than how it is spelled.

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace torvelix::test {

struct ParsedMove {
    bool rapid = false;
    std::optional<double> x, u, y, z, w;
    int stepMarkersBefore = 0; // how many "[Step]" lines came before this move
    // The head's position across the table: X when written, else U.
    std::optional<double> across() const { return x ? x : u; }
};

inline std::vector<ParsedMove> ParseMoves(const std::string& program)
{
    std::vector<ParsedMove> moves;
    std::istringstream in(program);
    std::string line;
    int steps = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "[Step]") {
            ++steps;
            continue;
        }
        if (line.rfind("G0 ", 0) != 0 && line.rfind("G1 ", 0) != 0)
            continue;
        ParsedMove move;
        move.rapid = line[1] == '0';
        move.stepMarkersBefore = steps;
        std::istringstream words(line.substr(3));
        std::string word;
        while (words >> word) {
            const double value = std::strtod(word.c_str() + 1, nullptr);
            switch (word[0]) {
            case 'X': move.x = value; break;
            case 'U': move.u = value; break;
            case 'Y': move.y = value; break;
            case 'Z': move.z = value; break;
            case 'W': move.w = value; break;
            default: break;
            }
        }
        moves.push_back(move);
    }
    return moves;
}

} // namespace torvelix::test
