#pragma once
// The housed stringer laid out in the frame of one step, computed once per generator
// call and shared by the single-step routing, the outline routing and the cut-off
// program. Inches; points are single precision, tangents of angles double.
//
// Step frame: x horizontal, growing toward the foot of the stair, y vertical. The board's
// lower edge is y = -x tan(theta), its upper edge y = -x tan(theta) + W / cos(theta).

#include "gcode/GcodeWriter.h"
#include "job/StairJob.h"
#include "settings/StringerSettings.h"

namespace torvelix {

// Everything a box generator reads from the job and the settings.
struct BoxInputs {
    int rises = 0;
    float rise = 0.0f;        // R
    float run = 0.0f;         // U
    float bottomAllowance = 0.0f; // Ab
    float topAllowance = 0.0f;    // At
    int bottomCut = 0;
    int topCut = 0;
    int riserMaterial = 0;
    float offsetAmount = 0.0f; // Ao
    float shimAmount = 0.0f;   // As
    int bottomCode = 0;
    float floorAllowance = 0.0f; // Fa

    float treadThickness = 0.0f; // T
    float treadGap = 0.0f;       // G
    float riserGap = 0.0f;       // J
    float solidRiser = 0.0f;     // Hs
    float plyRiser = 0.0f;       // Hp
    float relief = 0.0f;         // rel
    float offset = 0.0f;         // off (after the override of the outline mode)
    float noseOverhang = 0.0f;   // N
    float wedgeAngle = 0.0f;     // w, degrees

    float routeRadius = 0.0f;    // r
    float routeAngle = 0.0f;     // b, degrees
    float cutoffRadius = 0.0f;   // c
    float width = 0.0f;          // W
    float thickness = 0.0f;      // Th
    float finishedThickness = 0.0f; // Tf
};

BoxInputs GatherBoxInputs(const StairJob& job, const StringerSettings& settings, float floorAllowance);

// The line intersection of the outline mode: line A through a1, a2 with line B through
// b1, b2; (-9999, -9999), which the writer takes as absent, for parallel lines.
StairPoint IntersectLines(StairPoint a1, StairPoint a2, StairPoint b1, StairPoint b2);

struct BoxGeometry {
    // Derived values.
    float h = 0.0f;   // riser thickness
    float hw = 0.0f;  // riser housing width
    float e = 0.0f;   // the route bit's radius at the housing bottom (tapered bit)
    double theta = 0.0;
    float k = 0.0f, kc = 0.0f, ks = 0.0f;
    float ec = 0.0f, es = 0.0f;
    float wc = 0.0f, ws = 0.0f;
    float yc = 0.0f;  // height of the tread's centre line
    float xn = 0.0f;  // x of the nose centre
    double tanTheta = 0.0;
    double tw = 0.0;  // wedge slope

    // The step profile; p8 only for a bit wider than the riser housing.
    StairPoint p[10];
    bool wideBit = false;
    // The first step above a winder bottom.
    StairPoint w[7];
    // Drill holes.
    StairPoint d1, d2, d3;
    // Joints of the outline mode.
    StairPoint i1, i2, i3;

    StairPoint leadAtX(double x) const;
    StairPoint leadAtHeight(double y) const;
    StairPoint overAtX(double x) const;
    StairPoint overAtHeight(double y) const;
};

// Derived values, profile, winder points, drill holes and joints for in.
BoxGeometry LayOutBox(const BoxInputs& in);

// The cut-off points: bottom B0..B3, top T0..T2, and the second part S0..S3 of a
// two-part bottom. They outlive a call: the cut-off program cuts what the last outline
// computed.
struct BoxCutPoints {
    StairPoint b[4];
    StairPoint t[3];
    StairPoint s[4];
};

// Which generator the points are for: the outline mode has its own OPEN floor and NOSE
// rows.
enum class BoxMode { SingleStep, Outline };

struct BottomPoints {
    bool placed = false;      // a reference point was computed
    StairPoint reference;     // SetBase at it
    StairPoint pinPoint;      // the bottom pin distance is taken here
    bool hasPinPoint = false;
};

// The bottom cut points into cut.b and the placement reference of the bottom cut.
BottomPoints ComputeBottomPoints(const BoxInputs& in, const BoxGeometry& g, BoxMode mode, BoxCutPoints& cut);

// The top cut points into cut.t; the point whose pin distance is taken.
StairPoint ComputeTopPoints(const BoxInputs& in, const BoxGeometry& g, BoxMode mode, BoxCutPoints& cut);

} // namespace torvelix
