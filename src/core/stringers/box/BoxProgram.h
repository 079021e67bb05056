#pragma once
// What the three box generators write alike: the run's context, the placement on the
// fixture, the drill section, the depth passes of a cut-off and the board outline.

#include "gcode/GeneratorRun.h"
#include "stringers/box/BoxGeometry.h"

#include <filesystem>
#include <initializer_list>
#include <optional>

namespace torvelix {

// One generator call.
struct BoxRun {
    // The start Y on the fixture is run's (the fixture's own without one).
    BoxRun(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run, BoxMode mode);

    const GeneratorContext& context;
    const StringerSettings& stringer;
    GcodeWriter& writer;
    const StairJob& job;
    BoxMode mode;
    BoxInputs in;
    BoxGeometry g;
    const Material& material;
    const Fixture& fixture;
    float fixtureY; // the page's start Y on the fixture (the work offset's Y)
    bool spindleStarted = false;

    // Step origin k.
    void step(int k);
    void rapidTo(StairPoint p);
    void cutTo(StairPoint p);
    void cutTo(double x, double y);
    // The arc from p to q about centre, in chords.
    void arc(StairPoint p, StairPoint q, StairPoint centre);
    void startSpindle();
    // The top step's tread housing, from the riser face: raised by the top allowance and
    // stopping 1.0 behind P6, the nose keeping its centre on the tread centre line.
    void topTreadHousing();
};

// True when the job's material and fixture name entries of the lists.
bool BoxJobHasEntries(const StringerSettings& settings, const StairJob& job);

// Step 1 placed on the fixture: the bottom cut's reference point at table Y 1, the top
// cut points, and the stringer slid clear of the pins. The cut points go into cut.
// secondPart computes the second part of a two-part bottom (outline mode).
void PlaceBoxStringer(BoxRun& run, BoxCutPoints& cut, bool secondPart);

// The drill section, when the configuration and the material both drill.
bool WriteBoxDrills(BoxRun& run);

// A cut-off in depth passes from the board's top down to the skin, each pass starting at
// start and cutting through cuts; its moves show as cut-off moves in the preview.
// startsSpindle: whether a pass may start the spindle.
void CutoffPasses(BoxRun& run, StairPoint start, std::initializer_list<StairPoint> cuts, bool startsSpindle);

// The top cut-off's section: on the top step, at the cut-off feed, through the cut's top
// points (three for a nose or no-nose top, else two). startsSpindle as for CutoffPasses.
void TopCutoff(BoxRun& run, const BoxCutPoints& cut, bool startsSpindle);

// The board outline of a preview run: the board under the stringer along the table
// from its start to maxY.
void RecordBoxOutline(BoxRun& run);

} // namespace torvelix
