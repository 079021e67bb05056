#pragma once
// The proof of a translation: the translated program read back by a reader of its own
// controller (a one-head machine with the profile's codes; millimetres read back for G21)
// and its cuts compared with the native program's. A cut is a feed move of a bit in a
// running spindle; a plunge straight down (and the pecks of a drill, however many) is
// its deepest point. Both must cut the same moves with the same bits, board after board
// in the order the translation writes them, within kProofTolerance.
//
// Then both are cut by the cut simulation out of the same boards (translate/CutProof.h):
// the finished boards must be equal within kProofTolerance, and the translation may make
// no move the simulation finds wrong (a rapid through standing wood) that the program
// does not make. The cuts compared one by one add what the finished boards do not show:
// the drill's holes (the simulation cuts with router bits only), the tool each cut is
// made with, and the order of the boards.

#include "check/ProgramCheck.h"
#include "check/CutSimulation.h"
#include "translate/ControllerProfile.h"
#include "translate/CutProof.h"
#include "translate/NativeMoves.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

inline constexpr double kProofTolerance = 0.001; // inches

struct SweptCut {
    bool plunge = false;   // straight down: only its point and depth count
    int tool = 0;          // the one-head tool number (the drill's from the profile)
    double x0 = 0.0, y0 = 0.0, z0 = 0.0; // table inches (a plunge: its point and depth in x1 y1 z1)
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    int line = 0;          // the line that cut it
};

// What the native program cuts, board after board.
std::vector<SweptCut> NativeCuts(const NativeMoves& moves, const ControllerProfile& profile);

struct ReadBack {
    bool ok = false;
    int line = 0;            // the line the read stopped at
    std::string problem;     // why, in a sentence
    std::vector<SweptCut> cuts;
    double runSeconds = 0.0; // the run time of the translated program
    int toolChanges = 0;
    // Every move of the one head (the Z head's slot) in table inches, as the cut
    // simulation plays them: a bit cuts with its radius in radii.
    std::vector<PlayedMove> moves;
};

// Reads a program of profile's dialect on a one-head machine. radii: each tool's radius
// (the native program's), for the moves the simulation cuts.
ReadBack ReadTranslatedProgram(std::string_view program, const ControllerProfile& profile, const CheckShop& shop,
                               const ToolRadii& radii = {});

struct TranslationProof {
    bool equal = false;
    std::string difference; // where the programs differ, in a sentence
    ReadBack readBack;
    bool simulated = false; // the finished boards were compared
};

// stock: the boards the native program cuts (none: the slab of CutProof.h).
TranslationProof ProveTranslation(const NativeMoves& moves, std::string_view translated,
                                  const ControllerProfile& profile, const CheckShop& shop,
                                  const CutStock* stock = nullptr);

// The whole translation: checked, written, proven.
struct Translation {
    bool ok = false;
    std::string program;     // the translated program ("\n" line ends); the native one for native
    std::string problem;     // why it is refused
    double runSeconds = 0.0; // of the translated program
    int toolChanges = 0;
    size_t boards = 0;
    bool simulated = false;  // proven by the cut simulation too (the finished boards compared)
};

// stock: the boards the program is cut from (none: the slab of CutProof.h).
Translation TranslateProgram(std::string_view program, const CheckShop& shop, const ControllerProfile& profile,
                             const CutStock* stock = nullptr);

} // namespace torvelix
