#include "util/WriteFault.h"

namespace torvelix {

// Nothing else may stand in this file: a test program that defines InjectedWriteFault
// itself must not need this object file for any other symbol.
int InjectedWriteFault(const std::filesystem::path&) { return 0; }

} // namespace torvelix
