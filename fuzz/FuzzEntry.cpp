// One libFuzzer entry point; TORVELIX_FUZZ_TARGET names the body (FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    torvelix::fuzz::TORVELIX_FUZZ_TARGET(data, size);
    return 0;
}
