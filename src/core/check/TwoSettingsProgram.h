#pragma once
// The two-setting planner's reading of a program: its lines, the heads' state as it
// plays, and its cuts (pieces) with where each lies on the table; and the lines the
// planner writes into each setting.

#include "check/ProgramLine.h"
#include "check/TwoSettings.h"

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix::twosettings {

// Heights are compared at the program's three decimals.
inline constexpr double kHeightTolerance = 0.0005;
// A head retracted to machine home stands higher than any clearance.
inline constexpr double kRetracted = 1e9;

enum Axis { AX, AU, AY, AZ, AW, kAxes };

inline int axisOf(char letter)
{
    switch (letter) {
    case 'X': return AX;
    case 'U': return AU;
    case 'Y': return AY;
    case 'Z': return AZ;
    case 'W': return AW;
    default: return -1;
    }
}

inline constexpr char kLetters[kAxes] = {'X', 'U', 'Y', 'Z', 'W'};

struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\n", "\r\n" or nothing
};

std::vector<Line> splitLines(std::string_view program);

// The heads' state as the program plays: work positions, work offsets.
struct Heads {
    double pos[kAxes] = {0.0, 0.0, 0.0, kRetracted, kRetracted};
    double offset[kAxes] = {};
    bool cleared = false; // after G92: machine coordinates, the end move

    bool up(double clearance) const
    {
        return pos[AZ] >= clearance - kHeightTolerance && pos[AW] >= clearance - kHeightTolerance;
    }
    // Applies a line's effect on positions and offsets.
    void apply(const ProgramLine& line)
    {
        // The values the line gives its axes, into values.
        const auto take = [&line](double (&values)[kAxes]) {
            for (size_t i = 0; i < line.wordCount; ++i) {
                const int axis = axisOf(line.words[i].letter);
                if (axis >= 0 && line.words[i].hasValue)
                    values[axis] = line.words[i].value;
            }
        };
        switch (line.kind) {
        case LineKind::Rapid:
        case LineKind::Feed:
            take(pos);
            break;
        case LineKind::Machine:
            for (size_t i = 0; i < line.wordCount; ++i) {
                const char letter = line.words[i].letter;
                if ((letter == 'Z' || letter == 'W') && !line.words[i].hasValue)
                    pos[axisOf(letter)] = kRetracted;
            }
            break;
        case LineKind::SetOffsets:
            take(offset);
            break;
        case LineKind::ClearOffsets:
            cleared = true;
            for (double& o : offset)
                o = 0.0;
            break;
        default:
            break;
        }
    }
};

inline bool isMove(LineKind kind) { return kind == LineKind::Rapid || kind == LineKind::Feed; }
inline bool isDrillBegin(LineKind kind)
{
    return kind == LineKind::DrillBoth || kind == LineKind::DrillZ || kind == LineKind::DrillW;
}

// One cut: the moves from the heads at clearance back to clearance (with the travel that
// leads to it and the drill cycle's begin and end), or a part of such a cut between two
// steps.
struct Piece {
    std::vector<size_t> lines;
    double start[kAxes] = {};   // work position before its first move
    double lo = std::numeric_limits<double>::infinity(); // table Y range of its moves
    double hi = -std::numeric_limits<double>::infinity();
    bool down = false;          // a head went below the clearance
    bool through = false;       // a head moved at the table's surface: it cuts through the board
    bool drill = false;         // a drill cycle's hole
    bool continues = false;     // it goes on at depth from the piece before it
    bool used[kAxes] = {};      // the axes its moves name
    double signX = 0.0, signU = 0.0; // the sums of its X and U words
    double offset[2] = {};      // the work offsets of X and U where it cuts
    int setting = 0;            // 1 or 2
    bool parted = false;        // the rest of a return pass parted from the cut before it: it may end at depth
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<ProgramLine> read;
    std::vector<int> pieceOf;   // per line: its piece, or -1 (stands in both settings)
    std::vector<Piece> pieces;
    std::string lineEnd = "\n";
};

// Reads program into its lines and its cuts (pieces), each cut marked as it goes on
// from the one before and where it lies on the table.
Parsed parse(std::string_view program, double clearance);

// A cut that reaches past the table's far end and ends in a return pass toward the foot
// (level moves at depth whose Y only falls: the outline cutout's pass along the riser
// housings) is parted at a corner of that pass: the rest of the pass, which lies on the
// table in the board's first position (to maxY), becomes a piece of its own that goes on
// from it, entered again by a plunge at the corner. Of those corners, the one nearest
// table Y nearY (where the steps' own cuts part). False, and nothing changed, when the
// cut has no such pass.
bool partReturnPass(Parsed& p, size_t piece, double maxY, double nearY, double clearance);

// The words of the axes named, where used, at the program's three decimals.
std::string words(const double* values, const bool* used, std::initializer_list<int> axes);

// The registration holes, one a board, drilled through with the program's drill cycle by
// the heads that cut (z, w), the X words' directions signX and signU.
std::string dowelHoles(bool z, bool w, double signX, double signU, const TwoSettingsShop& shop, double slide,
                       double offsetY, double clearance, const std::string& end);

// The G92.1 line with its Y moved by -slide.
std::string shiftedOffsets(const ProgramLine& line, std::string_view text, double slide);

// Leaving the other setting's moves out leaves feed rates that no move uses before the
// next one is set: each such line is left out too.
std::string withoutUnusedFeedRates(const std::string& program);

} // namespace torvelix::twosettings
