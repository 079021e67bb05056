#pragma once
// A profile's verdict on one stair: each limit the stair misses, in words that name the
// limit and its source ("Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1)"). Advice for the
// operator; nothing here refuses a job.

#include "stair/CodeProfile.h"
#include "stair/StairFigures.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// What is known of the stair besides its figures.
struct StairFacts {
    StairFigures figures;
    // The largest difference between two risers, and between two treads, of the flight
    // (inches). A stringer cuts every step alike, so a job's flight is uniform: 0.
    double riseVariation = 0.0;
    double treadVariation = 0.0;
    std::optional<double> nosing; // the nosing projection, when the job knows it (inches)
    bool openRisers = false;      // the stair is built without risers
    // The clear opening between treads (rise less the tread's thickness), when known.
    std::optional<double> riserOpening;
};

// Which limit a finding is about.
enum class StairRule { Riser, Tread, TwoRPlusT, Pitch, FlightRise, Variation, Nosing, OpenRisers };

struct StairFinding {
    StairRule rule;
    std::string message; // "Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1)"
};

struct StairVerdict {
    std::vector<StairFinding> findings; // empty: the stair meets the profile
    bool passes() const { return findings.empty(); }
};

StairVerdict CheckStair(const CodeProfile& profile, const StairFacts& facts);

// The verdict in one line for a page or a command: "Meets US residential", the first
// finding (and "+N more" when there are more), or "No code profile" for a profile that
// limits nothing.
std::string VerdictLine(const CodeProfile& profile, const StairVerdict& verdict);

} // namespace torvelix
