#pragma once
// The report of a program for other tools: the check's findings and figures, and per
// board what the cut simulation left of it, as one JSON object. Its keys are fixed (more
// may be added): findings [{severity, line, head, message}], figures {runTimeSeconds,
// ...}, boards [{x, y, width, length, thickness, removedVolume, cutThroughArea, pockets
// [{depth, area}], outline [[x, y], ...]}], stair {steps [{step, rise, run,
// expectedRise, expectedRun}], largestDifference}. A program of several stringers each
// measured against its own job (a batch layout) gives each its own stair under its
// board's stringers, and as the stair the one that differs most from its job.

#include "check/CutSimulation.h"

#include <string>

namespace torvelix {

// The check line with the stair measure, where the simulation carries one: "Check: OK —
// 6 min 16 s, 2 tool changes; 14 steps within 0.001 in of the stair". Without a measure
// the check line as it stands.
std::string SimulationStatusLine(const CheckResult& check, const SimulationResult* simulation);

// check: the check with the simulation's findings among them (WithSimulation);
// simulation: none, or one not simulated, gives "boards": [] and says why in "simulation".
std::string SimulationReportJson(const CheckResult& check, const SimulationResult* simulation,
                                 const std::string& file);

} // namespace torvelix
