#pragma once
// The miter-rise stringer laid out in the frame of one step (x grows toward the foot of
// the stair, y up): the riser face is the line x = 0 with the cut-off bit's centre at
// x = rc on the waste side, the tread below a riser has the bit's centre at y = L, and
// the nosing corner of the tool path is (rc, H). Inches. Both miter rise programs cut
// from these points: the stringer program and the miter cut that mitres its risers.

#include "gcode/GcodeWriter.h"
#include "gcode/GeneratorRun.h"
#include "job/StairJob.h"
#include "stringers/StringerProgram.h"

namespace torvelix {

struct Material;

// The cut lists of the Miter Rise page.
enum MiterBottomCut : int { kMiterBottomReg = 0, kMiterBottomBullnose = 1, kMiterBottomNone = 2, kMiterBottomLongcut = 3 };
enum MiterTopCut : int { kMiterTopReg = 0, kMiterTopNone = 1, kMiterTopWrap = 2, kMiterTopCut = 3 };

struct MiterRiseGeometry {
    float theta = 0.0f; // pitch angle, atan2(rise, run)
    float rho = 0.0f;   // the writer's rot: quarter turn - theta
    float rc = 0.0f;    // cut-off bit radius
    float k = 0.0f;     // cut-off diameter + 1/8: how far the lead-outs clear the board
    float wc = 0.0f;    // board width measured up a riser line, W / cos theta
    float ws = 0.0f;    // board width measured along a tread line, W / sin theta
    float h = 0.0f;     // height of the bit's centre at a nosing (the top allowance off)
    float l = 0.0f;     // height of the bit's centre along a tread, H - rise
    float hTop = 0.0f;  // H + top allowance: where the last riser ends

    // Bottom cut, step 1's frame: the start beside the board, the cut points after the
    // plunge (two for REG and BULLNOSE, one for NONE, none for LONGCUT), and the point
    // that is placed at table Y 1 + the bottom extra material.
    StairPoint start;
    StairPoint bottomCut[2];
    int bottomCutPoints = 0;
    StairPoint placement;
    float setBack = 0.0f; // how far the first riser stands back (a bullnose tread)

    // Top cut, step N's frame: p0, p1, p2 as the cut types use them (cleared to the
    // origin where a type has no use for them), where a REG cut ends, and the point the
    // pins are tested at.
    StairPoint p0, p1, p2;
    StairPoint topEnd;
    StairPoint topPinReference;
};

// The stringer of job on material with cut-off bit radius rc and fixed top width
// (top cut "CUT"), for the pitch angle of the job. Bottom and top cuts outside the
// lists are laid out as REG.
MiterRiseGeometry LayOutMiterRise(const StairJob& job, float width, float rc, float fixedTopWidth,
                                  double angle);

// Slides the stringer along the board in the writer (whose pitch is set for job): the
// bottom cut's reference point to table Y 1 + the bottom extra material, then clear of
// the fixture pins, with fixtureY the start Y on the job's fixture. This is the placement
// the miter cut reuses.
void PlaceMiterRise(GcodeWriter& writer, const FixturePins& pins, const StairJob& job, const MiterRiseGeometry& g,
                    float fixtureY);

// The same placement from the job and the settings alone (on run's start Y), writing
// and recording nothing: what the page's Run establishes before the miter cut so that
// its mitres lie on the risers of the job being written. False (and the writer
// untouched) when the job's material, fixture or stringer type names no entry.
bool PlaceMiterRiseStringer(const GeneratorContext& context, const StairJob& job, const GeneratorRun& run);

// True when the job's material, fixture and stringer type name entries of the lists.
bool MiterRiseJobIsComplete(const StringerSettings& settings, const StairJob& job);

// A complete job as both programs cut it: its material and fixture, the run's start Y on
// the fixture, and its layout in the writer's pitch (set here from the job's rise and run).
struct MiterRiseJobLayout {
    const Material& material;
    const Fixture& fixture;
    float fixtureY;
    MiterRiseGeometry g;
};
MiterRiseJobLayout LayOutMiterRiseJob(GcodeWriter& writer, const StringerSettings& settings, const StairJob& job,
                                      const GeneratorRun& run);

} // namespace torvelix
