#pragma once

namespace torvelix {

// The preview's scratch file in the start directory; it is recreated by every preview
// and left over from the last run until the next start deletes it.
inline constexpr const char* kPreviewScratchName = "sdraw.tmp";

} // namespace torvelix
