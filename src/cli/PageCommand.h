#pragma once
// A stringer page's job from the command line: the options are entered into the page's
// fields as an operator enters them, then Run is pressed.

#include <filesystem>
#include "shared/PageFields.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace torvelix {

// True when command names a stringer page ("open", "box", "miterrise", "openrise").
bool IsPageCommand(const std::string& command);

// The job options a page command takes, each with the field it enters.
std::map<std::string, FieldId> PageOptionFields(const std::string& command);

// The usage lines of the job options: those every page takes, then each page's own.
std::string PageOptionsUsage();

// Runs "<page> [job options] [-o FILE] [--preview FILE.svg]" in dir. Exit status as the
// command line's: 0 written, 1 refused by the page (or by the program check, unless
// force), 2 a usage error.
int RunPageCommand(const std::filesystem::path& dir, const std::string& command,
                   const std::vector<std::string>& options, std::ostream& out, std::ostream& err,
                   bool force = false);

} // namespace torvelix
