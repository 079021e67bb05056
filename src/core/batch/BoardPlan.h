#pragma once
// Planning a job file's layouts from its stringers: which stringers share a board, and
// the board each layout is cut from, so that the shop pulls the fewest feet of board
// (or spends least, when shop.ini prices its stock), then the fewest boards. Records
// already Finished keep their layouts and boards; every other record is planned afresh.
// Each planned layout's program is generated and checked before the plan is offered.

#include "batch/BatchJobFile.h"
#include "batch/BoardPacking.h"
#include "settings/ShopSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct PageSession;
struct Session;

struct BoardPlanOptions {
    int fixture = 0;              // the fixture position the layouts are cut at
    std::vector<float> boardFeet; // lengths for every material instead of shop.ini's (empty: shop.ini's)
    PackLimits limits;
};

struct PlanLayout {
    int layout = 0;         // its number in the planned job file
    bool kept = false;      // a Finished layout kept as it was
    std::string material;   // the material's name
    int cutType = kBatchBox;
    double feet = 0.0;      // board length
    int boards = 1;         // 2 for a layout holding a pair
    double length = 0.0;    // inches along the board: stringers and the spaces after them
    double waste = 0.0;     // inches of board outside the stringers, every board counted
    std::vector<BatchRecord> records; // with Layout and Board Length as planned
    double wastePercent() const;
};

// Board totals of one material and length (the pull list's lines).
struct PlanTotal {
    std::string material;
    double feet = 0.0;
    int boards = 0;
};

struct BoardPlan {
    std::vector<PlanLayout> layouts; // by layout number, kept ones among them
    // Why the plan cannot be made, one sentence each (a record no board holds, a
    // record without a length); nothing else is planned then.
    std::vector<std::string> refused;
    // Planned layouts whose program the check found faults in, one sentence each: such
    // a plan is never offered.
    std::vector<std::string> faults;
    // Of the layouts planned (the kept ones not counted):
    double feet = 0.0;     // feet of board pulled
    double cost = 0.0;     // priced stock: what it costs; otherwise the feet again
    bool priced = false;   // every material planned has a price per foot
    int boards = 0;
    double stringerInches = 0.0; // every board's stringers, end to end
    double bound = 0.0;    // no plan costs less (in cost, or in feet without prices)
    bool optimal = false;  // the search proved the plan the best one
    double wastePercent() const;
    // Above the bound, in percent of the bound.
    double gapPercent() const;
    bool offered() const { return refused.empty() && faults.empty(); }
    std::vector<PlanTotal> totals() const; // planned layouts only, by material then length
};

// The boards a material may be planned on: options' lengths or shop.ini's stock for it.
BoardStock StockFor(const Session& session, const std::string& material, const std::vector<float>& override);

// Plans store's records (their stored lengths) at options.fixture. Leaves the session's
// pages as they were.
BoardPlan PlanJobBoards(PageSession& session, const BatchStore& store, const BoardPlanOptions& options);

// The planned job file's text ("\r\n" line ends): the store's header line, then every
// layout's records in order; records of other cut types as they were read, in their
// own layouts.
std::string PlannedJobText(const BatchStore& store, const BoardPlan& plan);
// a.csv gives a_Planned.csv beside it.
std::filesystem::path PlannedFilePath(const std::filesystem::path& jobFile);
// Writes the planned job file atomically; false when it could not be written.
bool WritePlannedJobFile(const std::filesystem::path& path, const BatchStore& store, const BoardPlan& plan);

// The plan as the command line prints it: one line per layout, then the totals.
std::string FormatPlanReport(const BoardPlan& plan);

} // namespace torvelix
