#pragma once
// A batch layout's joined program cut out of its board (or a pair's two), and each
// stringer it routes measured on the finished board against its own record, as a page's
// stringer is measured against its page's job: rises, rise height, run, allowances, cuts
// and material. A difference over 1/64 in is an error of the layout naming the record and
// the step ("Layout 1, stringer 2 (MAPLE-12): Step 3: ...").

#include "batch/BatchGenerate.h"
#include "batch/LayoutStock.h"
#include "check/CutSimulation.h"
#include "check/StairMeasure.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct PageSession;

// One stringer of the layout measured: the index of its record in the layout and of its
// stringer in the simulation, and the report.
struct LayoutStairReport {
    int record = 0;
    int stringer = 0;
    StairMeasureReport report;
};

// Measures every stringer of simulation (cut from the stock LayoutStock made for layout,
// its stringers' records and sides in stockStringers) against its record's job, in the
// frame its preview noted (files.preview). The findings, named by the layout and the
// record, go into the simulation's findings (and into check, when given); each stringer's
// measure into the simulation's stringer stairs, and the one that differs most from its
// job (the most errors, then the largest difference) into its stair. The pages' jobs stay as they were.
std::vector<LayoutStairReport> MeasureLayoutStairs(PageSession& session, const std::vector<BatchRecord>& layout,
                                                   const LayoutFiles& files,
                                                   const std::vector<LayoutStockStringer>& stockStringers,
                                                   SimulationResult& simulation, CheckResult* check);

// The joined program of the layout generated (files, its text program, its spans) played
// on the shop's machine, cut out of the layout's boards and measured, as the session's
// check and simulation: what a Run asks about and the report carries.
const CheckResult& SimulateLayoutProgram(PageSession& session, const std::vector<BatchRecord>& layout,
                                         const LayoutFiles& files, const std::string& program,
                                         const std::vector<JoinedSpan>& spans, int fixture);

// A layout's program cut and measured apart from the session: the result, and where each
// of its stringers comes from.
struct LayoutSimulation {
    SimulationResult result;
    std::vector<LayoutStockStringer> stringers; // one for each of result.stringers
};

// The layout generated into a scratch folder (removed again), joined, cut out of its
// boards and measured, the session's check and simulation left as they were: what its
// drawing shows of the finished board. Nothing when the layout writes no program.
std::optional<LayoutSimulation> SimulateLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture);

// The program the layout's Run would join, generated into a scratch folder (removed
// again), nothing checked; nothing when the layout makes no program. The pages' jobs and
// places along the table stay as they were.
std::optional<std::string> LayoutProgramText(PageSession& session, const std::vector<BatchRecord>& layout,
                                             int fixture);

} // namespace torvelix
