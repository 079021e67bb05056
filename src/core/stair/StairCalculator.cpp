#include "stair/StairCalculator.h"

#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

// The walking rule a stair is laid out to where the profile sets none: 2R+T between 24
// and 25.5 in, the shipped comfort rule.
constexpr double kComfortLow = 24.0;
constexpr double kComfortHigh = 25.5;
// Among equally good stairs the one whose rise is nearest this is shown first: a rise
// most people climb without noticing, and the one a 105 in floor height divides into.
constexpr double kComfortableRise = 7.5;
// The rises shown around the ones a profile allows, so that the operator sees why the
// next steeper and the next shallower stairs fail.
constexpr double kSteepestShown = 9.0;
constexpr double kShallowestShown = 4.0;
// A run worked out for comfort is rounded to the shop's tape: sixteenths of an inch.
constexpr double kTapeStep = 1.0 / 16.0;
constexpr double kMaxTotalRun = 2400.0;
constexpr double kMaxStepLength = 48.0;

double inches(double value, LimitUnits units)
{
    return units == LimitUnits::Millimetres ? value / kMillimetresPerInch : value;
}

struct Band {
    double low = kComfortLow;
    double high = kComfortHigh;
};

Band walkingBand(const CodeProfile& profile)
{
    Band band;
    const RangeLimit& limit = profile.twoRPlusT;
    if (limit.min)
        band.low = inches(*limit.min, limit.units);
    if (limit.max)
        band.high = inches(*limit.max, limit.units);
    if (band.low > band.high)
        band = limit.min ? Band{band.low, band.low} : Band{band.high, band.high};
    return band;
}

// The run that puts 2R+T in the middle of the band, kept within the profile's tread
// limits and rounded to the tape.
double comfortableRun(double rise, const CodeProfile& profile, const Band& band)
{
    double run = (band.low + band.high) / 2.0 - 2.0 * rise;
    run = std::max(kTapeStep, std::round(run / kTapeStep) * kTapeStep);
    const RangeLimit& tread = profile.tread;
    if (tread.min && run < inches(*tread.min, tread.units))
        run = std::ceil(inches(*tread.min, tread.units) / kTapeStep - 1e-9) * kTapeStep;
    if (tread.max && run > inches(*tread.max, tread.units))
        run = std::floor(inches(*tread.max, tread.units) / kTapeStep + 1e-9) * kTapeStep;
    return run;
}

bool usable(const std::optional<double>& value, double largest)
{
    return !value || (std::isfinite(*value) && *value > 0.0 && *value <= largest);
}

std::string requestProblem(const StairRequest& request)
{
    if (!std::isfinite(request.totalRise) || request.totalRise <= 0.0 || request.totalRise > kMaxTotalRise)
        return "Total rise must be more than 0 in and at most 1200 in.";
    if (!usable(request.totalRun, kMaxTotalRun))
        return "Total run must be more than 0 in and at most 2400 in.";
    if (request.rises && (*request.rises < 2 || *request.rises > kMaxStairRises))
        return "Number of rises must be 2 to 200.";
    if (!usable(request.targetRise, kMaxStepLength))
        return "Rise must be more than 0 in and at most 48 in.";
    if (!usable(request.targetTread, kMaxStepLength))
        return "Tread must be more than 0 in and at most 48 in.";
    return {};
}

} // namespace

StairSolution SolveStair(const StairRequest& request, const CodeProfile& profile)
{
    StairSolution solution;
    solution.problem = requestProblem(request);
    if (!solution.problem.empty())
        return solution;

    int fewest = 0;
    int most = 0;
    if (request.rises) {
        fewest = most = *request.rises;
    } else {
        double steepest = kSteepestShown;
        double shallowest = kShallowestShown;
        if (profile.riser.max)
            steepest = std::max(steepest, inches(*profile.riser.max, profile.riser.units) + 0.5);
        if (profile.riser.min)
            shallowest = std::min(shallowest, inches(*profile.riser.min, profile.riser.units));
        if (request.targetRise) {
            steepest = std::max(steepest, *request.targetRise);
            shallowest = std::min(shallowest, *request.targetRise);
        }
        fewest = std::clamp(static_cast<int>(std::floor(request.totalRise / steepest)), 2, kMaxStairRises);
        most = std::clamp(static_cast<int>(std::ceil(request.totalRise / shallowest)), fewest, kMaxStairRises);
    }

    const Band band = walkingBand(profile);
    struct Scored {
        StairCandidate candidate;
        double score;
    };
    std::vector<Scored> passing;
    std::vector<StairCandidate> failing;
    for (int rises = fewest; rises <= most; ++rises) {
        const double rise = request.totalRise / rises;
        const int treads = rises - 1;
        double run = 0.0;
        if (request.totalRun)
            run = *request.totalRun / treads;
        else if (request.targetTread)
            run = *request.targetTread;
        else
            run = comfortableRun(rise, profile, band);

        StairFacts facts;
        facts.figures = ComputeStairFigures(rises, rise, run);
        StairCandidate candidate{facts.figures, CheckStair(profile, facts), 0};
        if (!candidate.verdict.passes()) {
            failing.push_back(candidate);
            continue;
        }
        const double walk = facts.figures.twoRPlusT;
        double score = walk < band.low ? band.low - walk : walk > band.high ? walk - band.high : 0.0;
        if (request.targetRise)
            score += std::abs(rise - *request.targetRise);
        if (request.targetTread && request.totalRun)
            score += std::abs(run - *request.targetTread);
        passing.push_back({candidate, score});
    }

    std::stable_sort(passing.begin(), passing.end(), [](const Scored& a, const Scored& b) {
        if (std::abs(a.score - b.score) > 1e-9)
            return a.score < b.score;
        return std::abs(a.candidate.figures.rise - kComfortableRise) <
               std::abs(b.candidate.figures.rise - kComfortableRise) - 1e-9;
    });
    int rank = 0;
    for (Scored& scored : passing) {
        scored.candidate.rank = ++rank;
        solution.candidates.push_back(scored.candidate);
    }
    solution.candidates.insert(solution.candidates.end(), failing.begin(), failing.end());
    return solution;
}

} // namespace torvelix
