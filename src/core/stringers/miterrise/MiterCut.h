#pragma once
// The miter cut: the mitres where the riser boards meet a miter-rise stringer, routed
// along the riser lines with the miter bit before the stringer itself is cut out. For
// every riser, optional offset passes half a board thickness behind the riser line,
// then the mitre passes on it, each from the tread below up to the nosing.

#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// Writes the miter cut program for job to run.file (created here), or, without one,
// records its moves for the preview as miter moves, on run's start Y. It computes no
// placement of its own: it cuts on the risers where the latest GenerateMiterRiseStringer call placed the
// stringer, so that call must have run for the same job first (a preview run does).
// Of run:
//   toolChange: writes the start command and the change to the miter tool, and lets the
//               first offset pass start the spindle.
//   finish:     shows the preview at the end (in batch mode only after a preview run).
//   batch:      the program is a file of its own. Outside batch mode the stringer
//               program is added to the same file after it.
// The job's material, fixture and stringer type must name entries of the lists;
// otherwise nothing is generated. Not written when the program file could not be written
// whole.
GeneratedProgram GenerateMiterCut(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

} // namespace torvelix
