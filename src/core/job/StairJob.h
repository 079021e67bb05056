#pragma once
// One page's stringer job.

#include <string>

namespace torvelix {

struct StairJob {
    int stringerType = 0;    // 0 BOTH, 1 LEFT, 2 RIGHT
    int material = 0;        // index into the material list
    int fixture = 0;         // index into the fixture list
    int rises = 0;           // number of rises
    float riseHeight = 0.0f; // inches
    float run = 0.0f;        // rough cut, inches
    int bottomCut = 0;       // index into the page's bottom-cut list
    int topCut = 0;          // index into the page's top-cut list
    float bottomAllowance = 0.0f;
    float topAllowance = 0.0f;
    float bottomExtra = 0.0f; // extra board below the bottom cut
    float topExtra = 0.0f;    // extra board beyond the top cut
    int stringersPerProgram = 2; // 2 for BOTH, 1 otherwise
    std::string configurationFile;

    // Box page
    int riserMaterial = 0;    // 0 SOLID, 1 PLY
    float offsetAmount = 0.0f; // bottom cut OPEN
    float shimAmount = 0.0f;   // bottom cut OPEN
    // Open Rise page
    int lander = 0;            // "Route For Lander": 0 YES, 1 NO
    // A job loaded from a batch record keeps the record's bottom code and spacing, and
    // which record it came from, for Return Stringer.
    int bottomCode = 0;
    float additionalSpace = 0.0f;
    bool fromBatch = false;
    int batchLayout = -1;
    int batchRecord = -1;

    bool operator==(const StairJob&) const = default;
};

} // namespace torvelix
