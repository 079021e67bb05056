#pragma once
// The fuzz targets' bodies, one per reader and one for a page Run, apart from libFuzzer
// so that the regression test runs every kept reproducer through exactly the same
// checks. A check that fails prints what it found and aborts: the fuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvelix::fuzz {

void SetupText(const std::uint8_t* data, std::size_t size);
void StringerText(const std::uint8_t* data, std::size_t size);
void ShopText(const std::uint8_t* data, std::size_t size);
void OpenConfigText(const std::uint8_t* data, std::size_t size);
void BoxConfigText(const std::uint8_t* data, std::size_t size);
void MiterRiseConfigText(const std::uint8_t* data, std::size_t size);
void OpenRiseConfigText(const std::uint8_t* data, std::size_t size);
void JobText(const std::uint8_t* data, std::size_t size);
// The input read as a controller profile, and as a translated program of each built-in
// profile (the proof's reader).
void ControllerText(const std::uint8_t* data, std::size_t size);
// The input is a command line for a stringer page ("box --rises 3 --rise 7.5 ..."), run
// in the example shop; the program it writes is checked.
void PageRun(const std::uint8_t* data, std::size_t size);

// Aborts with a message when a program holds a number that is not finite or a
// coordinate beyond +-10,000 inches. Empty text passes.
void CheckProgram(std::string_view program);

} // namespace torvelix::fuzz
