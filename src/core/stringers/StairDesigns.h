#pragma once
// What the stair measure compares a finished stringer with: for each kind of stringer,
// where its tread and riser lines, its floor line and its housings lie when the program
// cuts the job exactly (StairMeasure.h).

#include "check/StairMeasure.h"
#include "gcode/GcodeWriter.h"
#include "job/StairJob.h"

#include <optional>

namespace torvelix {

struct StringerSettings;

// The design of job as the kind's generator cuts it with the settings (box: in the
// Box configuration's cut type); nothing when the job's material names no entry or the
// job has no steps. floorAllowance: setup.ini's (the box outline's OPEN floor).
std::optional<StairDesign> StairDesignFor(WriterFamily kind, const StairJob& job, const StringerSettings& settings,
                                          float floorAllowance);

} // namespace torvelix
