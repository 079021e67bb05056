#pragma once
// Box (housed) stringers: every step's tread and riser housing routed into the board's
// face, then the foot and the head cut off. Three generators share one geometry
// (BoxGeometry.h): the single-step routing, the joined outline routing, and the cut-off
// program that follows the outline.

#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"
#include "stringers/box/BoxGeometry.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// The Box page's lists.
enum BoxBottomCut : int { kBoxBottomReg = 0, kBoxBottomCsfwn = 1, kBoxBottomStd = 2, kBoxBottomWinder = 3,
                          kBoxBottomOpen = 4, kBoxBottomNone = 5 };
enum BoxTopCut : int { kBoxTopReg = 0, kBoxTopWinder = 1, kBoxTopNose = 2, kBoxTopNoNose = 3, kBoxTopNone = 4 };
enum BoxRiser : int { kRiserSolid = 0, kRiserPly = 1 };
// The Box configuration's cut types.
enum BoxCutType : int { kCutStep = 0, kCutContinuous = 1, kCutContinuousCentre = 2 };

// The single-step routing with its drills and cut-offs, for run.file or (without one)
// for the preview; a program of its own, whatever run's tool change, finish and batch
// say. Not written when the program file could not be opened or written; its length is
// the board length.
GeneratedProgram GenerateBoxSingleStep(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

// What the outline hands its cut-off program: the cut points it computed.
struct BoxOutlineProgram : GeneratedProgram {
    BoxCutPoints cut;
};

// The joined outline routing. With a file outside batch mode the file is left open for
// GenerateBoxCutoffs, which must follow with the same file. Its length is 0 when the file
// could not be opened.
BoxOutlineProgram GenerateBoxOutline(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

// The cut-offs at the cut points an outline of the same job computed (cut), after its
// placement, appended to its file, or in a file of their own in batch mode. Its length is
// 0 when a batch file could not be opened.
GeneratedProgram GenerateBoxCutoffs(const GeneratorContext& context, const StairJob& job, const BoxCutPoints& cut,
                                    const GeneratorRun& run);

} // namespace torvelix
