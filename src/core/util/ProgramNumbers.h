#pragma once
// Numbers as the programs are computed and written: the turn constants, the float a
// stored value is, and the largest number a program of this shop may hold.

namespace torvelix {

// The turn constants the programs were always computed with (not exactly pi/2 and 2 pi).
inline constexpr double kQuarterTurn = 1.570795;
inline constexpr double kFullTurn = 6.28318;
inline constexpr double kHalfTurn = 3.14159;
// kFullTurn as the float it was kept in where a chorded arc carries its end angle round
// a turn: 6.283180236816406, not 6.28318.
inline constexpr double kFullTurnAsFloat = static_cast<float>(kFullTurn);

// A number beyond this (inches, feed rate, tool) is not one a program of this shop
// writes: the writer refuses to write it and the program check faults it.
inline constexpr double kLargestNumber = 10000.0;

// Stored coordinates and transform values are floats, the arithmetic between them
// double: f() narrows a result to the float it is stored as, a plain conversion as the
// programs were always computed (ToFloat in CText.h also saturates values beyond the
// float range, for numbers read from a file). A generator takes it with `using
// stored::f;`.
namespace stored {
inline float f(double value) { return static_cast<float>(value); }
} // namespace stored

} // namespace torvelix
