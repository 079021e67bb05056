#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace torvelix {

// translate FILE.tap --controller NAME [-o OUT]: the checked program written again for
// another controller, proven against the original before it is written.
int RunTranslateCommand(const std::filesystem::path& dir, const std::vector<std::string>& options,
                        std::ostream& out, std::ostream& err);

} // namespace torvelix
