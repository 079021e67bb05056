#pragma once
// The miter-rise stringer: the saw-tooth of treads and risers cut out of the board's
// upper edge with the cut-off bit, a relief into every inside corner, the foot shaped by
// one of four bottom cuts and the head by one of four top cuts, in depth passes down to
// the material's skin.

#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// Writes the stringer program for job to run.file, or, without one, records its moves
// and the board outline for the preview (the caller begins the preview), on run's start
// Y. Its length is the board length the stringer needs, and the writer keeps the
// placement the miter cut reuses. Of run:
//   toolChange: writes the change to the cut-off tool (and, in batch mode, the "M5"
//               after "G90").
//   finish:     writes the end block; a preview run then shows the preview.
//   batch:      the file is the generator's own (created here). Outside batch mode the
//               program is added to the end of the file, after the miter cut.
// The job's material, fixture and stringer type must name entries of the lists (the
// page checks); otherwise nothing is generated and the length is 0. Not written when the
// program file could not be written whole.
GeneratedProgram GenerateMiterRiseStringer(const GeneratorContext& context, const StairJob& job,
                                           const GeneratorRun& run);

} // namespace torvelix
