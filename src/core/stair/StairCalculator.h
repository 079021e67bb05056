#pragma once
// The stair calculator: from a floor-to-floor height (and what else the site fixes) to the
// stairs that can be built, each with its figures and the profile's verdict, the ones that
// pass ranked best first.

#include "stair/CodeProfile.h"
#include "stair/StairCheck.h"
#include "stair/StairFigures.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct StairRequest {
    double totalRise = 0.0;             // inches, finished floor to finished floor
    std::optional<double> totalRun;     // inches available, first riser to last riser
    std::optional<int> rises;           // a fixed number of rises
    std::optional<double> targetRise;   // inches, the rise wished for
    std::optional<double> targetTread;  // inches, the tread depth wished for
};

struct StairCandidate {
    StairFigures figures;
    StairVerdict verdict;
    int rank = 0; // 1 = best; 0 for a candidate that fails the profile
};

struct StairSolution {
    std::string problem; // why nothing was worked out ("Total rise must be more than 0 in."); empty otherwise
    // The passing candidates by rank, then the failing ones by number of rises.
    std::vector<StairCandidate> candidates;
};

// The limits of a request: a stair is 2 to kMaxStairRises rises and at most
// kMaxTotalRise inches from floor to floor.
inline constexpr int kMaxStairRises = 200;
inline constexpr double kMaxTotalRise = 1200.0;

StairSolution SolveStair(const StairRequest& request, const CodeProfile& profile);

} // namespace torvelix
