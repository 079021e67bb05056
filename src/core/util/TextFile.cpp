#include "util/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

mode_t permissionsFor(const fs::path& path)
{
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (!error && fs::exists(status))
        return static_cast<mode_t>(status.permissions() & fs::perms::mask);
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ForEachLine(const fs::path& path,
                 const std::function<bool(int, std::string_view)>& onLine)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;

    std::string line;
    int lineNumber = 0;
    auto deliver = [&]() {
        ++lineNumber;
        // A line read as "...\r\n" is the text-mode line "...\n".
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
            line.erase(line.size() - 2, 1);
        std::string_view text(line);
        if (size_t nul = text.find('\0'); nul != std::string_view::npos)
            text = text.substr(0, nul);
        bool more = onLine(lineNumber, text);
        line.clear();
        return more;
    };

    char buffer[8192];
    bool more = true;
    while (more) {
        size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0)
            break;
        for (size_t i = 0; i < got && more; ++i) {
            line.push_back(buffer[i]);
            if (buffer[i] == '\n')
                more = deliver();
        }
    }
    if (more && !line.empty())
        deliver();
    std::fclose(file);
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string content;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return content;
}

bool ForEachTextLine(std::string_view text,
                     const std::function<bool(int, std::string_view)>& onLine)
{
    int lineNumber = 0;
    std::string line;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        line.assign(text.substr(0, length));
        text.remove_prefix(length);
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
            line.erase(line.size() - 2, 1);
        std::string_view shown(line);
        if (size_t nul = shown.find('\0'); nul != std::string_view::npos)
            shown = shown.substr(0, nul);
        if (!onLine(++lineNumber, shown))
            return false;
    }
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view content, bool flushToDisk)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return false;
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;

    bool ok = true;
    const char* data = content.data();
    size_t left = content.size();
    while (ok && left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // The new file gets the old file's permissions, or those a plainly created file gets.
    ok = ok && fchmod(fd, permissionsFor(path)) == 0;
    ok = ok && (!flushToDisk || fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(pattern.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

std::string WithCrLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            result.push_back('\r');
        result.push_back(c);
    }
    return result;
}

} // namespace torvelix
