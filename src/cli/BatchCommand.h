#pragma once
// The batch page's work from the command line: a job file's lengths file, and one
// layout run into a program.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace torvelix {

// "lengths JOBFILE": writes the job file's lengths file. Exit status 0, 1 or 2.
int RunLengthsCommand(const std::filesystem::path& dir, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

// "batch JOBFILE --layout N [--fixture N] [-o FILE]": runs the layout as the batch
// page's Run does (program files, joined program, labels, job list, Finished flags saved
// into the job file). Exit status 0, 1 or 2.
int RunBatchCommand(const std::filesystem::path& dir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, bool force = false);

} // namespace torvelix
