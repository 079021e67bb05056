#pragma once
// The cut simulation's player: the checked program's moves played again into the boards,
// move by move (the findings of a move are made at the moment it is made), then the
// finished board and its stringers from what the moves cut. Each job is a file of its
// own: CutSimulation (playing), CutPaths (recording the cuts), RapidClearance,
// PinClearance, HeadDistance, FinishedBoard and FinishedStringers. Only these files
// include this.

#include "check/CutSimulation.h"
#include "check/SimPolygons.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace torvelix::sim {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Wood within this of a height counts as at that height (the program's rounding).
inline constexpr double kWoodTolerance = 0.001;
// A rapid that grazes wood by less than this (its bit's edge against a wall the same bit
// cut) is not reported: the chords of two circles differ by about this much.
inline constexpr double kRapidGraze = 0.002;
// Areas below this (square inches) are the chords' slivers, not wood.
inline constexpr double kSliver = 1e-5;
// A level of at least this many paths on a stock of several boards is swept board by board.
inline constexpr size_t kBoardSweptPaths = 64;
// A level of at least this many paths on one board is cut there from its paths swept one
// by one (far more than the few paths a level of a small stringer has).
inline constexpr size_t kPartSweptPaths = 64;
// A rapid sloping in Z is looked at in this many pieces, each at its lowest height.
inline constexpr int kSlopePieces = 8;
// A rapid is looked for inside one of this many cuts made last before polygons are cut.
inline constexpr size_t kRecentCuts = 64;
inline constexpr double kPieceArea = 0.01;
// How far around a through cut the board is looked at to tell whether it separates.
inline constexpr double kDanglingWindow = 1.0;
// Two stringers whose through cuts reach over more than this share of the smaller one's
// wood lie over each other.
inline constexpr double kOverlapShare = 0.25; // square inches: less is a sliver between two cuts

inline const char* headName(int head) { return head == 0 ? "Z head" : "W head"; }
inline CheckHead headOf(int head) { return head == 0 ? CheckHead::Z : CheckHead::W; }

inline int64_t depthKey(double z) { return std::llround(z * kSimulationScale); }

// One polyline of one head's bit at one depth.
struct Cut {
    Path path;
    int64_t depth = 0; // units
    double radius = 0.0;
    int head = 0;
    int firstLine = 0;
    int stringer = -1;
    Box box; // of the path grown by the radius
};

struct StringerInfo {
    int board = 0;
    int firstLine = 1;
    int endLine = 0;
    std::string name;
    std::vector<std::pair<int, int>> lines;
    CheckHead head = CheckHead::None;

    bool holds(int line) const
    {
        if (lines.empty())
            return line >= firstLine && (endLine == 0 || line < endLine);
        for (const auto& [first, end] : lines)
            if (line >= first && line < end)
                return true;
        return false;
    }
};

// The pieces a board's through cuts leave, each with its box, and which is the largest
// (the first of them, when several are as large).
struct BoardPieces {
    std::vector<Paths> pieces;
    std::vector<Box> boxes;
    size_t biggest = 0;
    bool made = false;

    BoardPieces() = default;
    explicit BoardPieces(std::vector<Paths> found) : pieces(std::move(found)), made(true)
    {
        double largest = 0.0;
        biggest = pieces.size();
        for (size_t k = 0; k < pieces.size(); ++k) {
            boxes.push_back(boxOf(pieces[k]));
            if (const double a = area(pieces[k]); a > largest) {
                largest = a;
                biggest = k;
            }
        }
    }
};

// One path of a level, the bit's radius it is swept with, and the box its region lies in.
struct LevelPath {
    const Path* path = nullptr;
    double radius = 0.0;
    Box box;
};

class CutSimulator {
public:
    CutSimulator(const CheckedProgram& checked, const CutStock& stock);
    // A level of at least this many paths (on several boards) is swept board by board;
    // a test sets it to compare both ways on one program.
    void sweepBoardByBoardFrom(size_t paths) { m_boardSweptPaths = paths; }
    // A level of at least this many paths on a board is cut there from its paths swept one
    // by one; a test sets it to compare both ways on one program.
    void sweepPathByPathFrom(size_t paths) { m_partSweptPaths = paths; }
    // How many levels, board by board, the last run cut from their paths swept one by one.
    size_t levelsCutPathByPath() const { return m_levelsCutPathByPath; }
    SimulationResult run();

private:
    struct Leg {
        double x0, y0, z0, x1, y1, z1;
    };

    // findings (CutSimulation)
    std::string lineText(int line);
    void add(CheckSeverity severity, int line, CheckHead head, std::string message, CheckMove move = {});
    // One error a line, as the check reports them.
    template <class Message>
    void error(int line, CheckHead head, Message&& message, CheckMove move = {})
    {
        if (m_lineHasError)
            return;
        m_lineHasError = true;
        add(CheckSeverity::Error, line, head, message(), move);
    }

    // the moves (CutSimulation)
    bool legOf(const PlayedMove& m, int head, Leg& leg) const;
    int stringerOf(int line, int head) const;
    void playHead(const PlayedMove& m, int head);
    static CheckMove moveOf(const Leg& leg);

    void checkHeads(const PlayedMove& m);                                           // HeadDistance
    void checkPins(const PlayedMove& m, int head, const Leg& leg, double radius);   // PinClearance

    // cutting (CutPaths)
    void addPath(Path path, int64_t depth, double radius, int head, int line);
    void addCut(const PlayedMove& m, int head, const Leg& leg, double radius);

    // rapids (RapidClearance)
    bool insideOneCut(double ax, double ay, double bx, double by, double reach, int64_t depth) const;
    Paths removedNear(const Box& box, int64_t depth) const;
    void checkRapid(const PlayedMove& m, int head, const Leg& leg, double radius);

    // the finished board (FinishedBoard, FinishedStringers)
    void finish();
    Paths cutParts(const Paths& parts, size_t b, bool keep, Paths& reached) const;
    void finishStringers(const std::vector<double>& throughDepth);
    static size_t countPieces(const std::vector<Paths>& found);
    bool hasDanglingCut(size_t b, const Paths& own, Box& where) const;

    const CheckedProgram& m_checked;
    const CutStock& m_stock;
    SimulationResult m_result;
    std::vector<Path> m_boardRects;
    std::vector<size_t> m_pinsByY; // the pins by the near edge of their squares
    double m_pinSpan = 0.0;        // the longest square along Y
    double m_pinTop = -kInfinity;  // the highest pin's top
    std::vector<StringerInfo> m_stringers;
    std::vector<Cut> m_cuts;
    int m_lastCut[2] = {-1, -1};
    size_t m_boardSweptPaths = kBoardSweptPaths;
    size_t m_partSweptPaths = kPartSweptPaths;
    size_t m_levelsCutPathByPath = 0;
    double m_surface[2] = {0.0, 0.0};
    double m_maxTop = -kInfinity;
    bool m_lineHasError = false;
    std::vector<size_t> m_lineStarts;
    std::vector<Paths> m_through; // per board: cut down to the skin
};

} // namespace torvelix::sim
