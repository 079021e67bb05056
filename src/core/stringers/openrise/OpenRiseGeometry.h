#pragma once
// The open rise stringer laid out in the frame of one step: the tread housing's tool
// path, its clearing lines, the drill holes and both cut-offs. Inches; x grows toward the
// foot of the stair, y upward; the board's lower edge is y = -x tan(theta), its upper
// edge y = -x tan(theta) + Wc.

#include "gcode/GcodeWriter.h"
#include "job/StairJob.h"

namespace torvelix {

struct Material;

// Bottom and top cuts, and the lander choice, of the Open Rise page's lists.
enum OpenRiseBottomCut : int { kOpenRiseBottomReg = 0, kOpenRiseBottomVert = 1, kOpenRiseBottomNone = 2 };
enum OpenRiseTopCut : int { kOpenRiseTopReg = 0, kOpenRiseTopNone = 1 };
enum OpenRiseLander : int { kLanderYes = 0, kLanderNo = 1 };

// The open rise configuration's construction values the geometry needs.
struct OpenRiseConstruction {
    float treadThickness = 0.0f; // Tt
    float noseLength = 0.0f;     // Nl
    float offset = 0.0f;         // O: the first riser line forward of the nose
    float radius = 0.0f;         // r: every path is this far from its face
};

struct OpenRiseGeometry {
    float theta = 0.0f; // the pitch, the writer's angle
    float rho = 0.0f;   // the writer's rot
    float r = 0.0f;
    float k = 0.0f;   // how far a cut-off runs past the board's lower edge: 2r + 0.125
    float wc = 0.0f;  // the board's width measured along y
    float ws = 0.0f;  // ... and along x
    float lp = 0.0f;  // housing length: run + nose length
    // The housing's tool path: x from xB (back, toward the head) to xF (front), y from
    // yB to yT; its faces lie r outside. Its centre is on the board's centre line.
    float xF = 0.0f;
    float xB = 0.0f;
    float yB = 0.0f;
    float yT = 0.0f;
    float h = 0.0f;          // yT - yB
    int clearingLines = 0;   // 0, 1 or 2 rows inside the outline
    float e = 0.0f;          // their spacing
    float landingXB = 0.0f;  // the landing housing ends the nose length from the front face
    float dp = 0.0f;         // depth of one cut-off pass

    // Drill holes on the housing's centre line: 2 inside the front face, 2 inside the
    // back face, and (landing housing) half the nose length inside the front face.
    StairPoint hole1, hole2, hole3;

    // Bottom cut, step 1's frame: the first riser line at x = xr up to ye, 0.2 past the
    // upper edge; the floor line at y = yf.
    float xr = 0.0f;
    float ye = 0.0f;
    float yf = 0.0f;
    StairPoint bottomStart;
    StairPoint bottomPlacement; // the point SetBase puts at work Y 1 + bottom extra
    // Top cut, step N-1's frame: from 0.2 past the upper edge to topEnd.
    StairPoint topStart;
    StairPoint topEnd;
};

// Lays the stringer out for job on a board of material with the writer's pitch.
OpenRiseGeometry LayOutOpenRise(const StairJob& job, const Material& material,
                                const OpenRiseConstruction& construction, double angle, double rot);

} // namespace torvelix
