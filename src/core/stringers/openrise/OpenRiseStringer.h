#pragma once
// The open rise stringer: a shallow housing for every tread routed into the board's
// inside face, screw holes drilled through each housing, and the head and the foot cut
// off in depth passes.

#include "pages/StairJob.h"
#include "stringers/openrise/OpenRiseGeometry.h"

#include <filesystem>
#include <optional>

namespace torvelix {

struct Session;

// Writes the open rise stringer program for job to outputFile, or, without one, records
// its moves and the board outline for the preview. Either way session.writer.maxY holds
// the board length the stringer needs afterwards. The job's material and fixture must
// name entries of the lists (the page checks); otherwise nothing is generated and maxY is
// 0. Returns false when the program file could not be written whole.
bool GenerateOpenRiseStringer(Session& session, const StairJob& job,
                              const std::optional<std::filesystem::path>& outputFile);

} // namespace torvelix
