/*
 * Holds one constant table of permitted ranges and answers both whether a number fits its range
 * and how to word a refusal. The enum value is itself the row index, so the rows must stand in the
 * order of the enumerators. The check and the message read the same row, which keeps the limits an
 * operator is told equal to the limits enforced. Nothing here changes at run time, so the calls
 * may come in any order.
 */
#include "util/Limits.h"

#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

// The written program's numbers stay within +-10,000 (the writer refuses beyond): every
// position and length below keeps a stringer laid out from it well inside that.
constexpr ValueRange kRanges[] = {
    // Rises
    {1, 100, "", "a stringer of more than 100 rises spans ten storeys; no table holds its board"},
    // RiseHeight
    {1, 24, "inches", "a riser under an inch is no step, one over two feet is a ladder"},
    // Run
    {1, 48, "inches", "a tread deeper than four feet is a landing, not a step"},
    // Allowance
    {-48, 48, "inches", "an allowance trims or adds less than a run or a rise at either end"},
    // ExtraMaterial
    {-120, 120, "inches", "extra board at an end is at most ten feet of a twenty-foot board"},
    // Amount
    {-1000, 1000, "inches", "an offset or shift along the table stays on the table"},
    // StringersToCut
    {0, 1000, "", "a count of boards for one job; a negative count cuts nothing"},
    // TopWidth
    {0, 48, "inches", "a top tread no deeper than the deepest run"},
    // TablePosition
    {-1000, 1000, "inches", "positions of a router table up to about 80 feet long, either side of home"},
    // TableSize
    {0, 2000, "inches", "a table drawn in the preview, at most twice the longest position"},
    // BoardWidth
    {0, 48, "inches", "stock wider than four feet does not go through a shop's saw"},
    // Thickness
    {0, 12, "inches", "boards, treads, risers, gaps and depths of a stair are under a foot"},
    // Skin
    {-6, 12, "inches", "the last pass stays within a board's thickness of the table"},
    // Offset
    {-24, 24, "inches", "offsets and overhangs of a housing are under two feet"},
    // BitDiameter
    {0, 6, "inches", "router bits and saws of a stair table are under six inches across"},
    // Angle
    {-360, 360, "degrees", "an angle within one turn"},
    // Clearance
    {-12, 24, "inches", "a retract height within the travel of a router head"},
    // Feed
    {0, 10000, "inches per minute", "the writer refuses numbers beyond 10,000"},
    // Passes
    {-100, 100, "", "more than 100 passes down one board is a stuck program"},
    // PinSpacing
    {-1000, 1000, "inches", "pins along a table up to about 80 feet long; 0 or less: no pins"},
    // SafeDistance
    {0, 100, "inches", "how far a reference point keeps from a pin, under the table's width"},
    // BoardLength
    {0, 100, "feet", "stock up to a hundred feet; no stringer is longer"},
    // StringerLength
    {-10000, 10000, "inches", "the writer refuses numbers beyond 10,000"},
    // RapidRate
    {1, 10000, "inches per minute", "a rapid move that moves, no faster than the writer's largest number"},
    // ToolChangeTime
    {0, 3600, "seconds", "a tool change takes less than an hour"},
    // LabelSize
    {0.5, 24, "inches", "a label a printer can take, from half an inch to two feet"},
    // HeadDistance
    {0, 100, "inches", "two heads on one gantry stand within a table's width of each other; 0 checks nothing"},
    // PinHeight
    {0, 12, "inches", "a pin stands no higher than the thickest board a stair is cut from"},
    // DowelHeight
    {0, 12, "inches", "a dowel stands no higher than the thickest board a stair is cut from"},
};

// Enumerators count from 0, so the last one plus one is the number of rows. This compares the
// count only: two swapped rows still compile. A limit added after DowelHeight must be named here
// in its place.
static_assert(sizeof(kRanges) / sizeof(kRanges[0]) == static_cast<size_t>(Limit::DowelHeight) + 1,
              "one range per limit");

} // namespace

const ValueRange& RangeOf(Limit limit)
{
    // No bounds check: limit must be one of the declared enumerators. The row is static, so the
    // reference stays valid for the whole run.
    return kRanges[static_cast<size_t>(limit)];
}

bool InRange(Limit limit, double value)
{
    const ValueRange& range = RangeOf(limit);
    // NaN and both infinities are refused whatever the row holds.
    return std::isfinite(value) && value >= range.min && value <= range.max;
}

std::string RangeText(Limit limit)
{
    const ValueRange& range = RangeOf(limit);
    // %g drops trailing zeros, so LabelSize reads "between 0.5 and 24". It keeps six significant
    // digits; a bound with more would be shown rounded while InRange compares it in full.
    std::string text = CFormat("between %g and %g", range.min, range.max);
    // Counts have an empty unit, never a null one; skipping it avoids a stray blank before the
    // full stop in OutOfRangeMessage.
    if (*range.unit != '\0')
        text += CFormat(" %s", range.unit);
    return text;
}

std::string OutOfRangeMessage(std::string_view fieldName, Limit limit)
{
    // A string_view need not end in a null, so its length goes along as the precision, which
    // printf formats take as an int. The temporary from RangeText lives until the whole call has
    // returned.
    return CFormat("%.*s must be %s.", static_cast<int>(fieldName.size()), fieldName.data(),
                   RangeText(limit).c_str());
}

} // namespace torvelix
