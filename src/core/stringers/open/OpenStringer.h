#pragma once
// The open stringer: a sawtooth of treads and risers routed into the board's upper edge,
// with its bottom and top cut, in as many depth passes as the material asks for.

#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// Bottom and top cuts of the Open page's lists.
enum OpenBottomCut : int { kOpenBottomReg = 0, kOpenBottomBullnose = 1, kOpenBottomNone = 2 };
enum OpenTopCut : int { kOpenTopReg = 0, kOpenTopNone = 1 };

// Writes the open stringer program for job to run.file, or, without one, records its
// moves for the preview; a program of its own on the fixture's own Y (of run only the
// file and the page-run flag count). Its length is the board length the stringer needs.
// The job's material and fixture must name entries of the lists (the page checks);
// otherwise nothing is generated and the length is 0. Not written when the program file
// could not be written whole.
GeneratedProgram GenerateOpenStringer(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

} // namespace torvelix
