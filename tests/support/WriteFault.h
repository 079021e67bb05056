#pragma once
// A full disk for tests: while set, every file written through AtomicFile whose target
// the hook accepts fails to reach the disk, as on a full disk (or with the errorNumber
// given), and is not put in place. An empty hook ends the fault. Linked into the test
// programs only (see util/WriteFault.h).

#include <cerrno>
#include <filesystem>
#include <functional>

namespace torvelix {

using WriteFaultHook = std::function<bool(const std::filesystem::path& target)>;
void SetWriteFaultForTesting(WriteFaultHook hook, int errorNumber = ENOSPC);

} // namespace torvelix
