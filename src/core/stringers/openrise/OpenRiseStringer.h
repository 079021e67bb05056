#pragma once
// The open rise stringer: a shallow housing for every tread routed into the board's
// inside face, screw holes drilled through each housing, and the head and the foot cut
// off in depth passes.

#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"
#include "stringers/openrise/OpenRiseGeometry.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// Writes the open rise stringer program for job to run.file, or, without one, records
// its moves and the board outline for the preview; a program of its own on the fixture's
// own Y (of run only the file and the page-run flag count). Its length is the board
// length the stringer needs. The job's material and fixture must name entries of the
// lists (the page checks); otherwise nothing is generated and the length is 0. Not
// written when the program file could not be written whole.
GeneratedProgram GenerateOpenRiseStringer(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

} // namespace torvelix
