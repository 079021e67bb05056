#include "stair/StairCheck.h"

#include "util/CText.h"

namespace torvelix {

namespace {

// A limit is met up to this much past it (in the limit's unit): a rise worked out by
// division (93 / 12 = 7.75) must meet a limit of 7.75, while 7.751 must not.
constexpr double kLimitSlack = 1e-6;

double inUnits(double inches, LimitUnits units)
{
    return units == LimitUnits::Millimetres ? inches * kMillimetresPerInch : inches;
}

// A job's length as the finding shows it: inches, with millimetres beside for a metric limit.
std::string jobLength(double inches, LimitUnits units)
{
    if (units == LimitUnits::Millimetres)
        return CFormat("%.3f in (%.1f mm)", inches, inches * kMillimetresPerInch);
    return CFormat("%.3f in", inches);
}

std::string limitLength(double value, LimitUnits units)
{
    return units == LimitUnits::Millimetres ? CFormat("%.1f mm", value) : CFormat("%.3f in", value);
}

class Checker {
public:
    explicit Checker(StairVerdict& verdict) : m_verdict(verdict) {}

    // A length (inches) against a range in its own unit.
    void length(StairRule rule, const char* what, double inches, const RangeLimit& limit)
    {
        if (!limit.present())
            return;
        const double value = inUnits(inches, limit.units);
        if (limit.max && value > *limit.max + kLimitSlack)
            add(rule, CFormat("%s %s exceeds %s (%s)", what, jobLength(inches, limit.units).c_str(),
                              limitLength(*limit.max, limit.units).c_str(), limit.source.c_str()));
        else if (limit.min && value < *limit.min - kLimitSlack)
            add(rule, CFormat("%s %s is under %s (%s)", what, jobLength(inches, limit.units).c_str(),
                              limitLength(*limit.min, limit.units).c_str(), limit.source.c_str()));
    }

    void angle(StairRule rule, const char* what, double degrees, const RangeLimit& limit)
    {
        if (limit.max && degrees > *limit.max + kLimitSlack)
            add(rule, CFormat("%s %.2f deg exceeds %.2f deg (%s)", what, degrees, *limit.max, limit.source.c_str()));
        else if (limit.min && degrees < *limit.min - kLimitSlack)
            add(rule, CFormat("%s %.2f deg is under %.2f deg (%s)", what, degrees, *limit.min, limit.source.c_str()));
    }

    void add(StairRule rule, std::string message) { m_verdict.findings.push_back({rule, std::move(message)}); }

private:
    StairVerdict& m_verdict;
};

} // namespace

StairVerdict CheckStair(const CodeProfile& profile, const StairFacts& facts)
{
    StairVerdict verdict;
    Checker check(verdict);
    const StairFigures& f = facts.figures;
    if (f.rises <= 0)
        return verdict;
    const bool hasTreads = f.treads > 0;

    check.length(StairRule::Riser, "Riser", f.rise, profile.riser);
    if (hasTreads) {
        check.length(StairRule::Tread, "Tread", f.run, profile.tread);
        check.length(StairRule::TwoRPlusT, "2R+T", f.twoRPlusT, profile.twoRPlusT);
        check.angle(StairRule::Pitch, "Pitch", f.pitchDegrees, profile.pitch);
    }
    check.length(StairRule::FlightRise, "Total rise of the flight", f.totalRise, profile.flightRise);
    // Within one flight: a stringer's steps are cut alike, so only a flight whose steps
    // were given apart can differ.
    check.length(StairRule::Variation, "Riser variation", facts.riseVariation, profile.variation);
    if (hasTreads)
        check.length(StairRule::Variation, "Tread variation", facts.treadVariation, profile.variation);

    const NosingLimit& nosing = profile.nosing;
    if (hasTreads && facts.nosing && nosing.range.present()) {
        const bool required = !nosing.whereTreadUnder ||
                              inUnits(f.run, nosing.range.units) < *nosing.whereTreadUnder - kLimitSlack;
        if (required)
            check.length(StairRule::Nosing, "Nosing", *facts.nosing, nosing.range);
    }

    const OpenRiserLimit& open = profile.openRisers;
    if (facts.openRisers && open.given) {
        if (!open.permitted) {
            check.add(StairRule::OpenRisers, CFormat("Open risers are not permitted (%s)", open.source.c_str()));
        } else if (open.maxOpening && facts.riserOpening &&
                   inUnits(f.totalRise, open.units) > open.aboveRise + kLimitSlack &&
                   inUnits(*facts.riserOpening, open.units) >= *open.maxOpening - kLimitSlack) {
            // The opening must stop a sphere of that size: an opening as large lets it through.
            check.add(StairRule::OpenRisers,
                      CFormat("Riser opening %s lets a %s sphere through (%s)",
                              jobLength(*facts.riserOpening, open.units).c_str(),
                              limitLength(*open.maxOpening, open.units).c_str(), open.source.c_str()));
        }
    }
    return verdict;
}

std::string VerdictLine(const CodeProfile& profile, const StairVerdict& verdict)
{
    if (profile.limitsNothing())
        return "No code profile";
    if (verdict.passes())
        return "Meets " + profile.title;
    std::string line = verdict.findings.front().message;
    if (verdict.findings.size() > 1)
        line += CFormat(" (+%zu more)", verdict.findings.size() - 1);
    return line;
}

} // namespace torvelix
