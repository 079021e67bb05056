#pragma once
// The open stringer: a sawtooth of treads and risers routed into the board's upper edge,
// with its bottom and top cut, in as many depth passes as the material asks for.

#include "pages/StairJob.h"

#include <filesystem>
#include <optional>

namespace torvelix {

struct Session;

// Bottom and top cuts of the Open page's lists.
enum OpenBottomCut : int { kOpenBottomReg = 0, kOpenBottomBullnose = 1, kOpenBottomNone = 2 };
enum OpenTopCut : int { kOpenTopReg = 0, kOpenTopNone = 1 };

// Writes the open stringer program for job to outputFile, or, without one, records its
// moves for the preview. Either way session.writer.maxY holds the board length the
// stringer needs afterwards. The job's material and fixture must name entries of the
// lists (the page checks); otherwise nothing is generated and maxY is 0. Returns false
// when the program file could not be written whole.
bool GenerateOpenStringer(Session& session, const StairJob& job,
                          const std::optional<std::filesystem::path>& outputFile);

} // namespace torvelix
