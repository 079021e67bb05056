#pragma once
// The example shop's settings in a test's own folder.

#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/TempDir.h"

#include <filesystem>

namespace torvelix::test {

// Copies the example shop's setup.ini and stringer.ini into dir and reads them into
// session as the window does at start; false when they do not read.
[[nodiscard]] inline bool ReadExampleShop(const TempDir& dir, PageSession& session)
{
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/setup.ini", dir / "setup.ini");
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini", dir / "stringer.ini");
    return ReadSettings(session, dir.path()).ok;
}

} // namespace torvelix::test
