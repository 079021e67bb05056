#pragma once
// What the benchmarks share: a scratch folder of this run's own, removed when the run
// ends, and the example shop's settings read from a copy in it.

#include "Session.h"
#include "settings/SettingsLifecycle.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace torvelix::bench {

inline std::filesystem::path Scratch()
{
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("torvelix-bench-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

// The example shop's setup.ini and stringer.ini, copied into the scratch folder and read
// as the application reads them; the preview records there too.
inline void OpenShop(Session& session)
{
    namespace fs = std::filesystem;
    const fs::path dir = Scratch();
    std::error_code ignored;
    for (const char* name : {"setup.ini", "stringer.ini"})
        fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, dir / name,
                      fs::copy_options::overwrite_existing, ignored);
    ReadSettings(session, dir);
    session.recorder.setFile(dir / "sdraw.tmp");
}

} // namespace torvelix::bench
