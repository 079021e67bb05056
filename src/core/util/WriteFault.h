#pragma once
// A link seam for tests of a full disk. The program's definition of InjectedWriteFault
// (WriteFault.cpp, alone in its object file) injects nothing; a test program links its
// own definition (tests/support/WriteFault.cpp), which the linker then takes in place of
// the library's. So the core holds no test state and no hook anyone could set.

#include <filesystem>

namespace torvelix {

// The errno with which the write of target is made to fail, as on a full disk; 0 for a
// write that is left to the system (always, in the program).
int InjectedWriteFault(const std::filesystem::path& target);

} // namespace torvelix
