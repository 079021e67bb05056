#pragma once
// Box (housed) stringers: every step's tread and riser housing routed into the board's
// face, then the foot and the head cut off. Three generators share one geometry
// (BoxGeometry.h): the single-step routing, the joined outline routing, and the cut-off
// program that follows the outline.

#include "pages/StairJob.h"

#include <filesystem>
#include <optional>

namespace torvelix {

struct Session;

// The Box page's lists.
enum BoxBottomCut : int { kBoxBottomReg = 0, kBoxBottomCsfwn = 1, kBoxBottomStd = 2, kBoxBottomWinder = 3,
                          kBoxBottomOpen = 4, kBoxBottomNone = 5 };
enum BoxTopCut : int { kBoxTopReg = 0, kBoxTopWinder = 1, kBoxTopNose = 2, kBoxTopNoNose = 3, kBoxTopNone = 4 };
enum BoxRiser : int { kRiserSolid = 0, kRiserPly = 1 };
// The Box configuration's cut types.
enum BoxCutType : int { kCutStep = 0, kCutContinuous = 1, kCutContinuousCentre = 2 };
// Which cut-offs GenerateBoxCutoffs writes.
enum WhichCutoffs : int { kBothCutoffs = 0, kTopCutoffOnly = 1, kBottomCutoffOnly = 2 };

// The single-step routing with its drills and cut-offs, for outputFile or (without one)
// for the preview. The start Y on the fixture is session.pages.boxFixtureY. Returns
// false when the program file could not be opened or written; session.writer.maxY holds
// the board length afterwards.
bool GenerateBoxSingleStep(Session& session, const StairJob& job,
                           const std::optional<std::filesystem::path>& outputFile);

// The joined outline routing. With a file outside batch mode the file is left open for
// GenerateBoxCutoffs, which must follow with the same file. Returns maxY, 0 when the file
// could not be opened.
float GenerateBoxOutline(Session& session, const StairJob& job,
                         const std::optional<std::filesystem::path>& outputFile, bool toolChange,
                         bool finish, bool batchMode = false);

// The cut-offs of the last outline (its cut points and placement), appended to its file,
// or in a file of their own in batch mode. Returns maxY, 0 when a batch file could not be
// opened.
float GenerateBoxCutoffs(Session& session, const StairJob& job,
                         const std::optional<std::filesystem::path>& outputFile, bool toolChange,
                         bool finish, bool secondPart, int whichCutoffs, bool batchMode = false);

} // namespace torvelix
