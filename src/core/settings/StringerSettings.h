#pragma once
// stringer.ini in memory: what the shop cuts with and on, and what each page showed
// when the application last closed. Lengths in inches; bit sizes held as radii.

#include <string>
#include <vector>

namespace torvelix {

inline constexpr size_t kMaxMaterials = 20;
inline constexpr size_t kMaxFixtures = 20;

// A stock board and how it is cut.
struct Material {
    std::string name;             // N
    float width = 0.0f;           // W
    float thickness = 0.0f;       // T
    float finishedThickness = 0.0f; // L
    float skin = 0.0f;            // S: what the last depth pass leaves under the board
    int routingFeed = 0;          // F
    int noseFeed = 0;             // A
    int cutoffFeed = 0;           // C
    int mitreFeed = 0;            // M
    int verticalFeed = 0;         // Z
    int cutoffPasses = 0;         // P
    int mitrePasses = 0;          // V
    int offsetPasses = 0;         // O
    int drillPecks = 0;           // D
    int drill = 0;                // X: 0 holes are drilled, 1 they are not
    bool operator==(const Material&) const = default;
};

// A named position on the table. Fixtures 0, 1 and 2 are the left side, the right side
// and both sides of the table.
struct Fixture {
    std::string name;   // N
    float x = 0.0f;     // X
    float u = 0.0f;     // U
    float y = 0.0f;     // Y
    float z = 0.0f;     // Z
    float w = 0.0f;     // W
    int leftSpindle = 0;  // L: head for a left-only stringer, 0 the Z head, 1 the W head
    int rightSpindle = 0; // R: head for a right-only stringer
    bool operator==(const Fixture&) const = default;
};

struct FixturePins {
    float first = 0.0f;        // F
    float second = 0.0f;       // B
    float spacing = 0.0f;      // S
    float safeDistance = 1.0f; // D: how far a reference point stays from any pin
    bool operator==(const FixturePins&) const = default;
};

struct Bits {
    float boxRouteRadius = 0.0f;  // boxroute D (a diameter in the file)
    int boxRouteTool = 0;         // boxroute T
    float boxRouteAngle = 0.0f;   // boxroute A
    float cutoffRadius = 0.0f;    // cutoff D (a diameter in the file)
    int cutoffTool = 0;           // cutoff T
    float openRiseStepRadius = 0.0f;   // openriseroute D (a radius in the file)
    int openRiseStepTool = 0;          // openriseroute T
    float openRiseCutoffRadius = 0.0f; // openriseroute C (a radius in the file)
    int openRiseCutoffTool = 0;        // openriseroute L
    float miterRadius = 0.0f;     // miter D (a diameter in the file)
    int miterTool = 0;            // miter T
    float drillDepth = 0.0f;      // drill D
    bool operator==(const Bits&) const = default;
};

// Housed-stringer construction (boxconfig and boxconfig2).
struct BoxConstruction {
    float treadThickness = 0.0f;     // T
    float treadGap = 0.0f;           // G
    float riserGap = 0.0f;           // J
    float plyRiserThickness = 0.0f;  // P
    float solidRiserThickness = 0.0f;// S
    float relief = 0.0f;             // R
    float offset = 0.0f;             // O
    float noseOverhang = 0.0f;       // N
    float wedgeAngle = 0.0f;         // W
    int drillSwitch = 0;             // M: 0 the box programs drill (with the material's flag)
    int useShortRiseCorrection = 0;  // boxconfig2 C
    float shortRiseBelow = 6.5f;     // boxconfig2 S: correct rise heights below this
    float shortRiseAmount = 0.0f;    // boxconfig2 A: added to the relief
    bool operator==(const BoxConstruction&) const = default;
};

// The pages' remembered inputs. Indices point into the pages' lists.
struct BoxRemembered {
    int stringerType = 0; // S
    int material = 0;     // M
    int fixture = 0;      // F
    int riserMaterial = 0;// R
    int bottomCut = 0;    // B
    int topCut = 0;       // C
    float offsetAmount = 0.0f; // O
    float shimAmount = 0.0f;   // H
    int cutType = 0;      // T: 0 STEP, 1 CONTINUOUS, 2 CONTINUOUS WITH CENTERCUT
    int centreCut = 0;    // E
    int rises = 0;        // P
    float run = 0.0f;     // U
    float riseHeight = 0.0f; // I
    bool operator==(const BoxRemembered&) const = default;
};

struct OpenRiseRemembered {
    float treadThickness = 0.0f; // T
    float cornerRadius = 0.0f;   // R
    float noseLength = 0.0f;     // N
    float offset = 0.0f;         // O
    int drillSwitch = 0;         // M
    int rises = 0;               // S
    float run = 0.0f;            // U
    float riseHeight = 0.0f;     // I
    int stringerType = 0;        // G
    int material = 0;            // L
    int fixture = 0;             // F
    int topCut = 0;              // P
    int bottomCut = 0;           // B
    bool operator==(const OpenRiseRemembered&) const = default;
};

struct MiterRiseRemembered {
    float routerRadius = 0.0f; // R (a diameter in the file)
    int routerTool = 0;        // T
    float cutoffRadius = 0.0f; // C (a diameter in the file)
    int cutoffTool = 0;        // L
    int rises = 0;             // S
    float run = 0.0f;          // U
    float riseHeight = 0.0f;   // I
    int stringerType = 0;      // G
    int material = 0;          // M
    int fixture = 0;           // F
    int topCut = 0;            // P
    int bottomCut = 0;         // B
    bool operator==(const MiterRiseRemembered&) const = default;
};

struct OpenRemembered {
    float bitRadius = 0.0f; // V (a radius in the file)
    int tool = 0;           // T
    int rises = 0;          // S
    float run = 0.0f;       // U
    float riseHeight = 0.0f;// I
    int stringerType = 0;   // G: 0 BOTH, 1 LEFT, 2 RIGHT
    int material = 0;       // M
    int fixture = 0;        // F
    int topCut = 0;         // P: 0 REG, 1 NONE
    int bottomCut = 0;      // B: 0 REG, 1 BULLNOSE, 2 NONE
    bool operator==(const OpenRemembered&) const = default;
};

struct StringerSettings {
    std::vector<Material> materials; // at most kMaxMaterials, in the pages' list order
    std::vector<Fixture> fixtures;   // at most kMaxFixtures
    FixturePins pins;
    Bits bits;
    BoxConstruction box;
    BoxRemembered boxPage;
    OpenRiseRemembered openRisePage;
    MiterRiseRemembered miterRisePage;
    OpenRemembered openPage;
    float clearance = 0.0f;   // retract height over the board
    float topCutWidth = 0.0f; // the miter rise page's fixed top width
    bool operator==(const StringerSettings&) const = default;
};

} // namespace torvelix
