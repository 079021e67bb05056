#pragma once
// A building code's limits on a straight stair, as the profiles file gives them. Every
// limit carries the clause it comes from, so that a verdict can name it.

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// The unit a limit is written in. A job's inches are converted to millimetres before a
// metric limit is compared, so a limit is met or missed exactly where the code says.
enum class LimitUnits { Inches, Millimetres };
inline constexpr double kMillimetresPerInch = 25.4;

// A lower and/or an upper bound; a bound that is not given does not limit.
struct RangeLimit {
    std::optional<double> min;
    std::optional<double> max;
    LimitUnits units = LimitUnits::Inches; // lengths only; a pitch is in degrees
    std::string source;                    // "IRC R311.7.5.1"
    bool present() const { return min || max; }
};

// The nosing projection, required only where the tread is shallower than whereTreadUnder
// (no bound given: on every tread).
struct NosingLimit {
    RangeLimit range;
    std::optional<double> whereTreadUnder; // in range.units
};

// Whether a stair may have open risers, and how large the opening between treads may be
// where the flight rises more than aboveRise.
struct OpenRiserLimit {
    bool given = false;
    bool permitted = true;
    std::optional<double> maxOpening; // the sphere that must not pass
    double aboveRise = 0.0;           // the rule applies where the flight rises more than this
    LimitUnits units = LimitUnits::Inches;
    std::string source;
};

struct CodeProfile {
    std::string name;   // short name for the command line and shop.ini, lower case: "irc"
    std::string title;  // "US residential"
    std::string source; // the code as a whole: "IRC R311.7.5"
    RangeLimit riser;      // one rise
    RangeLimit tread;      // one tread's depth (the run, or going), nosing to nosing
    RangeLimit twoRPlusT;  // 2 x rise + tread
    RangeLimit pitch;      // degrees
    RangeLimit flightRise; // the total rise of one flight between landings
    RangeLimit variation;  // largest difference between risers, or between treads, in a flight
    NosingLimit nosing;
    OpenRiserLimit openRisers;

    // True when the profile limits nothing (the "none" profile).
    bool limitsNothing() const
    {
        return !riser.present() && !tread.present() && !twoRPlusT.present() && !pitch.present() &&
               !flightRise.present() && !variation.present() && !nosing.range.present() &&
               !openRisers.given;
    }
};

using ProfileTable = std::vector<CodeProfile>;

// The profile of that short name (case-blind), or nullptr.
const CodeProfile* FindProfile(const ProfileTable& table, std::string_view name);

} // namespace torvelix
