#include "util/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// The permissions of the file that stat found, or those a plainly created file gets.
mode_t permissionsFor(const struct stat* existing)
{
    if (existing)
        return existing->st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The test seam of a full disk. Guarded: a test may set it while a writer runs.
struct WriteFault {
    std::mutex mutex;
    WriteFaultHook hook;
};

WriteFault& writeFault()
{
    static WriteFault fault;
    return fault;
}

bool faultInjected(const fs::path& target)
{
    WriteFault& fault = writeFault();
    std::lock_guard lock(fault.mutex);
    return fault.hook && fault.hook(target);
}

bool isBinaryByte(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
}

} // namespace

void SetWriteFaultForTesting(WriteFaultHook hook)
{
    WriteFault& fault = writeFault();
    std::lock_guard lock(fault.mutex);
    fault.hook = std::move(hook);
}

// ------------------------------------------------------------------------- reading

TextFileRead ReadTextFile(const fs::path& path, std::size_t maxBytes)
{
    TextFileRead result;
    // Opened without waiting: a FIFO without a writer must not hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = TextFileStatus::NotRegular;
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        result.status = TextFileStatus::TooLarge;
        return result;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return result;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same bound.
        if (text.size() > maxBytes) {
            ::close(fd);
            result.status = TextFileStatus::TooLarge;
            return result;
        }
    }
    ::close(fd);
    result.status = TextFileStatus::Read;
    result.text = std::move(text);
    return result;
}

std::string TextFileProblem(TextFileStatus status, std::size_t maxBytes)
{
    switch (status) {
    case TextFileStatus::Read:
        return {};
    case TextFileStatus::CannotOpen:
        return "the file cannot be opened";
    case TextFileStatus::NotRegular:
        return "not a regular file";
    case TextFileStatus::TooLarge:
        if (maxBytes % (1024 * 1024) == 0)
            return "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
        return "larger than " + std::to_string(maxBytes) + " bytes";
    }
    return {};
}

bool ForEachTextLine(std::string_view text, const std::function<bool(int, std::string_view)>& onLine)
{
    std::string line;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
        std::string_view raw = text.substr(0, length);
        text.remove_prefix(length);
        ++lineNumber;
        // A line read as "...\r\n" is the text-mode line "...\n".
        if (raw.size() >= 2 && raw[raw.size() - 2] == '\r' && raw.back() == '\n') {
            line.assign(raw.substr(0, raw.size() - 2));
            line.push_back('\n');
            raw = line;
        }
        if (const std::size_t nul = raw.find('\0'); nul != std::string_view::npos)
            raw = raw.substr(0, nul);
        if (!onLine(lineNumber, raw))
            return false;
    }
    return true;
}

std::optional<BinaryLine> FindBinaryLine(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && !isBinaryByte(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return std::nullopt;
    const std::size_t start = text.rfind('\n', at) == std::string_view::npos ? 0 : text.rfind('\n', at) + 1;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    BinaryLine found;
    found.lineNumber = 1;
    for (std::size_t i = 0; i < start; ++i)
        found.lineNumber += text[i] == '\n';
    // Shown short and readable: the operator sees where, not the whole junk.
    const std::size_t shownLength = std::min<std::size_t>(end - start, 60);
    for (char c : text.substr(start, shownLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            continue;
        if (isBinaryByte(byte)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            found.shown += hex;
        } else {
            found.shown.push_back(c);
        }
    }
    if (end - start > shownLength)
        found.shown += "...";
    return found;
}

// ------------------------------------------------------------------------- writing

bool AtomicFile::open(const fs::path& target, bool keepContent)
{
    discard();
    m_failed = false;
    m_flushToDisk = true;
    std::error_code error;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return false;
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The new file gets the old file's permissions, or those a plainly created file gets.
    if (fchmod(fd, permissionsFor(exists ? &existing : nullptr)) != 0) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_target = target;
    m_temporary = pattern;
    if (keepContent && fs::is_regular_file(target, error)) {
        const TextFileRead old = ReadTextFile(target, kMaxJobFileBytes);
        if (!old.ok() || !write(old.text)) {
            discard();
            return false;
        }
    }
    return true;
}

bool AtomicFile::write(std::string_view data)
{
    if (!m_stream) {
        m_failed = true;
        return false;
    }
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), m_stream) != data.size())
        m_failed = true;
    return !m_failed;
}

bool AtomicFile::close()
{
    if (m_stream) {
        bool ok = std::fflush(m_stream) == 0 && std::ferror(m_stream) == 0;
        ok = ok && (!m_flushToDisk || fsync(fileno(m_stream)) == 0);
        ok = (std::fclose(m_stream) == 0) && ok;
        m_stream = nullptr;
        if (!ok)
            m_failed = true;
    }
    if (!m_temporary.empty() && faultInjected(m_target)) {
        m_failed = true;
        errno = ENOSPC; // as on a full disk
    }
    return !m_failed && !m_temporary.empty();
}

bool AtomicFile::reopen()
{
    if (m_temporary.empty())
        return false;
    if (m_stream)
        return true;
    m_stream = std::fopen(m_temporary.c_str(), "ab");
    if (!m_stream)
        m_failed = true;
    return m_stream != nullptr;
}

bool AtomicFile::commit()
{
    bool ok = close();
    // A file not flushed to the disk takes the place of an old one removed first: on
    // ext4 a rename over a file (as a truncation) makes the new file's data go to the
    // disk at once, which for the many files of a batch costs more than the whole run.
    // A reader sees the old file, none, or the new one, never a part of one.
    if (ok && !m_flushToDisk)
        ::unlink(m_target.c_str());
    if (ok)
        ok = std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (ok)
        m_temporary.clear();
    discard();
    return ok;
}

void AtomicFile::discard()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool WriteFileAtomically(const fs::path& path, std::string_view content)
{
    AtomicFile file;
    return file.open(path) && file.write(content) && file.commit();
}

std::string WithCrLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    AppendWithCrLf(result, text);
    return result;
}

void AppendWithCrLf(std::string& to, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        if (feed == std::string_view::npos) {
            to.append(text);
            return;
        }
        to.append(text.data(), feed);
        to.append("\r\n", 2);
        text.remove_prefix(feed + 1);
    }
}

} // namespace torvelix
