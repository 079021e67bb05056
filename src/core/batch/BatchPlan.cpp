#include "batch/BatchPlan.h"

#include "shared/PageSession.h"
#include "gcode/ProgramFraming.h"
#include "stringers/miterrise/MiterRiseGeometry.h"

#include <algorithm>

namespace torvelix::batchplan {

namespace {

// The Box page's bottom-cut entry of a part of a code (CSFWN 0 ... NONE 4).
int entryOf(int part) { return 1 + part; }

int headsOf(int headMode) { return headMode == kHeadZ ? kZHead : headMode == kHeadW ? kWHead : kZHead | kWHead; }

} // namespace

std::vector<BoxStep> boxSteps(int code)
{
    std::vector<BoxStep> steps;
    if (code >= 100 && code <= 104) {
        steps.push_back({true, kBothCutoffs, kStrFile, -1, code - 99});
        steps.push_back({false, kBothCutoffs, kAcutFile});
        return steps;
    }
    const int x = (code - 200) / 10;
    const int y = (code - 200) % 10;
    if (code < 200 || x > 4 || y > 4)
        return steps;
    if (x == y) {
        steps.push_back({true, kBothCutoffs, kStrFile, kBoth, entryOf(x)});
        steps.push_back({false, kBothCutoffs, kAcutFile});
        return steps;
    }
    const bool pairOutline = code == 201 || code == 210 || code == 213 || code == 231;
    steps.push_back({true, kBothCutoffs, kStrFile, pairOutline ? kBoth : kLeft, entryOf(x)});
    if (code == 220 || code == 221) {
        steps.push_back({false, kBothCutoffs, kTcutFile});
        steps.push_back({false, kTopCutoffOnly, kBcutFile});
    } else {
        // WINDER/OPEN (223) gets its top cut-off as every other two-part code does: its
        // stringer would otherwise stay joined to the board at its head.
        steps.push_back({false, kTopCutoffOnly, kTcutFile});
        steps.push_back({false, kBottomCutoffOnly, kBcutFile, pairOutline ? kLeft : -1});
    }
    steps.push_back({false, kBottomCutoffOnly, kBcut2File, kRight, entryOf(y), true});
    return steps;
}

std::vector<PlannedFile> joinOrder(const std::vector<std::vector<PlannedFile>>& filesOf)
{
    std::vector<PlannedFile> order;
    auto take = [&](const std::vector<PlannedFile>& files, BatchFile kind) {
        for (const PlannedFile& file : files)
            if (file.kind == kind) {
                order.push_back(file);
                return true;
            }
        return false;
    };
    for (const auto& files : filesOf)
        take(files, kMcutFile);
    for (const auto& files : filesOf)
        take(files, kStrFile);
    for (const auto& files : filesOf) {
        if (take(files, kAcutFile))
            continue;
        for (BatchFile kind : {kBcutFile, kBcut2File, kTcutFile})
            take(files, kind);
    }
    return order;
}

// The program files a record to run gets, with the tools and spindles they use.
std::vector<PlannedFile> plannedFiles(const PageSession& session, const BatchRecord& record, int index, int fixture)
{
    const Fixture& f = session.stringer.fixtures.at(static_cast<size_t>(fixture));
    // The heads as the program framing selects them: a box stringer's LEFT on the
    // fixture's left-only spindle, a miter rise stringer's LEFT on its right-only one.
    auto headsForType = [&](int type) {
        return type == kBoth ? headsOf(kHeadBoth) : headsOf(type == kLeft ? f.leftSpindle : f.rightSpindle);
    };
    auto miterHeadsForType = [&](int type) {
        return type == kBoth ? headsOf(kHeadBoth) : headsOf(type == kLeft ? f.rightSpindle : f.leftSpindle);
    };
    std::vector<PlannedFile> files;
    if (record.cutType == kBatchMiterRise) {
        const int heads = miterHeadsForType(record.stringerType);
        files.push_back({index, kStrFile, Tool::Cutoff, heads, true, true});
        // A single rise with a bullnose bottom has no riser to mitre: its miter cut starts
        // no spindle.
        const bool empty = record.steps == 1 && record.bottomCut == kMiterBottomBullnose;
        files.push_back({index, kMcutFile, Tool::Miter, heads, false, false, empty});
        return files;
    }
    if (record.cutType != kBatchBox)
        return files;
    const StringerSettings& settings = session.stringer;
    const StairJob& job = session.pages.box;
    const bool drills = settings.box.drillSwitch == 0 && job.material >= 0
                        && static_cast<size_t>(job.material) < settings.materials.size()
                        && settings.materials[static_cast<size_t>(job.material)].drill == 0;
    int type = record.stringerType;
    for (const BoxStep& step : boxSteps(record.bottomCut)) {
        if (step.stringerType >= 0)
            type = step.stringerType;
        PlannedFile file{index, step.file, step.outline ? Tool::Route : Tool::Cutoff, headsForType(type)};
        if (step.outline) {
            // A drilling stops the spindles; the routing after it starts its own again.
            file.startsItsSpindle = drills;
        } else if (type == kLeft) {
            file.heads = kZHead; // a batch's left part is cut by the Z head
        } else if (type == kRight && step.secondPart) {
            file.heads = kWHead; // a second part by the W head
        }
        files.push_back(file);
    }
    return files;
}

} // namespace torvelix::batchplan
