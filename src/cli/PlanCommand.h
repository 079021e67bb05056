#pragma once
// Board planning from the command line: a job file's layouts planned onto the boards
// the shop stocks, written as a planned job file, with the pull list and the cut list.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace torvelix {

// "plan JOBFILE [--boards 10,12,14,16] [--fixture N] [-o PLANNED.csv] [--json]
// [--pull-list FILE.csv] [--cut-list FILE.csv] [--pdf FILE.pdf]". Exit status 0 written,
// 1 the plan was refused (a record no board holds, a layout the check faults), 2 usage.
int RunPlanCommand(const std::filesystem::path& dir, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

} // namespace torvelix
