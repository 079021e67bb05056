#pragma once
// How a batch record is cut and in which order its program files are joined: the box
// steps of each bottom code, and per program file the tool it cuts with and the spindles
// it drives. Shared by the layout's generation and its join.

#include "batch/BatchGenerate.h"
#include "stringers/box/BoxStringer.h"

#include <vector>

namespace torvelix {

struct Session;

namespace batchplan {

// One generator run of a box stringer's steps.
struct BoxStep {
    bool outline = false; // else the cut-offs
    int whichCutoffs = kBothCutoffs;
    BatchFile file = kStrFile;
    int stringerType = -1; // -1: the record's own
    int bottomEntry = -1;  // the Box page's bottom-cut entry; -1: as it is
    bool secondPart = false;
};

// The steps of a box record by its bottom code; none for a code that names no cut.
std::vector<BoxStep> boxSteps(int code);

// What a joined program file needs in the spindles it drives, so that the files after
// the first can do without a tool change only where the tool they cut with is already
// in those spindles and running.
enum class Tool { None, Route, Cutoff, Miter };
enum HeadSet : int { kNoHead = 0, kZHead = 1, kWHead = 2 };

struct PlannedFile {
    int record = 0;
    BatchFile kind = kStrFile;
    Tool tool = Tool::None;
    int heads = kNoHead;
    bool startsItsSpindle = false; // starts the spindle itself (the miter-rise stringer)
    bool stopsSpindles = false;    // ends with the spindles stopped
    bool cutsNothing = false;      // writes its tool change (when it has one) and no cut
};

// The files of the records to run in the order they are joined: every miter cut, every
// stringer routing, then per record its cut-offs (both ends, or bottom, second bottom
// and top).
std::vector<PlannedFile> joinOrder(const std::vector<std::vector<PlannedFile>>& filesOf);

// The program files a record to run gets, with the tools and spindles they use.
std::vector<PlannedFile> plannedFiles(const Session& session, const BatchRecord& record, int index, int fixture);

} // namespace batchplan
} // namespace torvelix
