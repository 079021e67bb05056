#include "support/WriteFault.h"

#include "util/WriteFault.h"

#include <mutex>

namespace torvelix {

namespace {

// Guarded: a test may set the fault while a writer runs on another thread.
struct WriteFault {
    std::mutex mutex;
    WriteFaultHook hook;
    int errorNumber = ENOSPC;
};

WriteFault& writeFault()
{
    static WriteFault fault;
    return fault;
}

} // namespace

void SetWriteFaultForTesting(WriteFaultHook hook, int errorNumber)
{
    WriteFault& fault = writeFault();
    std::lock_guard lock(fault.mutex);
    fault.hook = std::move(hook);
    fault.errorNumber = errorNumber;
}

// Takes the place of the library's definition, which injects nothing.
int InjectedWriteFault(const std::filesystem::path& target)
{
    WriteFault& fault = writeFault();
    std::lock_guard lock(fault.mutex);
    return fault.hook && fault.hook(target) ? fault.errorNumber : 0;
}

} // namespace torvelix
