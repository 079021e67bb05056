#pragma once
// Random batch layouts along one board for property tests: box and miter-rise stringers
// of every stringer type and bottom code, one to four rises, one after another from a
// fixture at Y 6 until the next would pass the 185 in the example table holds there.

#include "support/BatchShop.h"
#include "util/CText.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace torvelix::test {

struct RandomLayoutOptions {
    bool skips = true;       // about one stringer in six is marked Skip
    float boardFeet = 0.0f;  // the records' board length; 0 keeps the record's own
    bool staleLengths = false; // every recorded Stringer Length 0 (the lengths never made)
};

struct RandomLayout {
    std::vector<BatchRecord> records;
    std::string description; // each stringer in words, for a failure's message
    bool pair = false;       // a BOTH stringer is among them
};

// pick(from, to): a random whole number from..to, both included.
template <class Pick>
RandomLayout MakeRandomLayout(Pick& pick, const RandomLayoutOptions& options = {})
{
    static const int boxCodes[] = {100, 101, 102, 103, 104, 201, 203, 210, 213, 220, 221, 223, 231, 234, 242, 243};
    RandomLayout layout;
    double used = 6.0;
    for (int n = pick(1, 4); n > 0; --n) {
        const int rises = pick(1, 4);
        BatchRecord r = pick(0, 2) == 0 ? Miter(pick(0, 2), rises, pick(0, 3)) : Box(boxCodes[pick(0, 15)], pick(0, 2), rises);
        r.rise = 6.5f + pick(0, 8) * 0.125f;
        r.run = 9.0f + pick(0, 16) * 0.125f;
        // Along the board: the steps' slope and a foot of cut-offs and spacing.
        const double length = rises * std::hypot(r.rise, r.run) + 12.0;
        r.stringerLength = options.staleLengths ? 0.0f : static_cast<float>(length);
        if (options.boardFeet > 0.0f)
            r.boardLength = options.boardFeet;
        if (options.skips)
            r.runFlag = pick(0, 5) == 0 ? kRunFlagSkip : kRunFlagRun;
        if (used + length > 185.0)
            break;
        used += length;
        layout.pair = layout.pair || r.stringerType == 0;
        layout.records.push_back(r);
    }
    for (const BatchRecord& r : layout.records)
        layout.description += CFormat("%s %d type %d rises %d flag %d; ", r.cutType == kBatchBox ? "box" : "miter",
                                      r.bottomCut, r.stringerType, r.steps, r.runFlag);
    return layout;
}

} // namespace torvelix::test
