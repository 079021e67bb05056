#pragma once
// The translation's proof by the cut simulation: the native program and its translation
// each cut out of the same boards, and the finished boards compared. Where the boards are
// not known (a program translated from its file alone), the boards are a slab over the
// whole table as high as the native program's lowest rapid across it: every cut below
// that height is in wood, and no rapid of the native program passes through it.

#include "check/CutSimulation.h"
#include "translate/ControllerProfile.h"
#include "translate/NativeMoves.h"

#include <map>
#include <string>

namespace torvelix {

// The radius of each one-head tool number, as the native program cut with it.
using ToolRadii = std::map<int, double>;
ToolRadii NativeToolRadii(const NativeMoves& moves, const ControllerProfile& profile);

// The boards of the proof: stock itself when it has boards, else the slab (none when the
// program never rapids across the table at a known height).
CutStock ProofStock(const NativeMoves& moves, const CheckShop& shop, const CutStock* stock);

// The same boards for the one-head machine: a pair's boards stay where they lie, both cut
// by the one head; the stringers' program lines are the native program's, so the finished
// boards alone are compared.
CutStock OneHeadStock(const CutStock& stock);

// Where the finished boards differ by more than kProofTolerance (board, place, depth), in
// a sentence; empty when they are equal.
std::string FinishedBoardsDifference(const SimulationResult& native, const SimulationResult& translated);

// A move the translation's simulation finds wrong (a rapid through standing wood, a cut
// into the table or a pin) that the native program's does not make, in a sentence; empty
// when there is none.
std::string NewSimulationError(const SimulationResult& native, const SimulationResult& translated);

} // namespace torvelix
