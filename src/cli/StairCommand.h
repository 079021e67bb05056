#pragma once
// torvelix-cli stair: the stair calculator on the command line, and the verdict line the
// page and lengths commands add.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace torvelix {

struct PageSession;
struct StairJob;

// stair --total-rise X [--total-run X] [--rises N] [--rise X] [--tread X] [--profile NAME] [--json]
// 0 with the candidates printed; 1 when the shop's profiles file cannot be read; 2 for a
// usage error.
int RunStairCommand(const std::filesystem::path& dir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

// A warning on err when the page's job misses the shop's code profile (or the profiles
// cannot be read); nothing when it meets it.
void WarnJobVerdict(PageSession& session, int pageIndex, const StairJob& job, std::ostream& err);

} // namespace torvelix
