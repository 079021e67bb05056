/*
 * Gives a run its own file in the temporary folder and removes it when the object goes. The
 * process number in the file name ties creation and cleanup together: by it a later run tells a
 * leftover from a file still in use.
 */
#include "ScratchFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "preview-";

// The process a scratch file belongs to, from its name "preview-PID-XXXXXX"; 0 when
// the name is not one of ours.
pid_t ownerOf(const std::string& name)
{
    if (name.rfind(kPrefix, 0) != 0)
        return 0;
    const char* digits = name.c_str() + std::char_traits<char>::length(kPrefix);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    // "preview-4711-a1B2c3" gives 4711. Numbers of 0 and below are turned away because kill would
    // address process groups with them.
    return end != digits && *end == '-' && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Removes the scratch files of runs that ended without removing their own.
void removeLeftovers(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = ownerOf(it->path().filename().string());
        // Signal 0 only asks whether the process exists. Any error other than ESRCH, such as a
        // missing permission, leaves the file alone.
        if (owner != 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace

fs::path ScratchFile::folder()
{
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error) / ("torvelix-cli-" + std::to_string(::getuid()));
    if (error)
        return {};
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir is not needed, since the folder may already exist; lstat judges both
    // cases and does not follow a link.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

ScratchFile::ScratchFile()
{
    fs::path dir = folder();
    // The shared temporary folder is used as it is, without clearing leftovers.
    if (dir.empty()) {
        std::error_code error;
        dir = fs::temp_directory_path(error);
    } else {
        removeLeftovers(dir);
    }
    std::string pattern = (dir / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkstemp writes the final name into pattern. If it fails, m_path stays empty and the
    // destructor removes nothing.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        ::close(fd);
        m_path = pattern;
    }
}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove(m_path, ignored);
}

} // namespace torvelix
