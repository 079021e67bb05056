#include "util/TextFile.h"

#include "util/WriteFault.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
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

std::string notRegularText(unsigned mode)
{
    return FileKindName(mode) + ", not a regular file";
}

// The file a chain of symbolic links ends at (the path itself when it is no link). A
// link that names a file not yet there ends at that name; a loop ends after 40 links.
fs::path followLinks(const fs::path& path)
{
    fs::path at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        std::error_code error;
        const fs::path link = fs::read_symlink(at, error);
        if (error)
            return at;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

// Bytes from 0x80 up do not count as binary, so UTF-8 text passes; a NUL does count.
bool isBinaryByte(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
}

} // namespace

std::string FileKindName(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

std::string FileErrorText(const fs::path& path, std::string_view reason)
{
    return path.string() + ": " + std::string(reason);
}

std::string FileErrorText(const fs::path& path, int errorNumber)
{
    return FileErrorText(path, std::strerror(errorNumber));
}

std::FILE* OpenRegularFile(const fs::path& path, const char* mode, std::string* why)
{
    const std::string_view how(mode);
    const bool reading = how.starts_with('r');
    const bool appending = how.starts_with('a');
    auto refuse = [&](std::string reason) -> std::FILE* {
        if (why)
            *why = FileErrorText(path, reason);
        return nullptr;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return refuse(notRegularText(info.st_mode));
    // Without waiting: a FIFO put there since the look above must not hold us up.
    const int flags = (reading ? O_RDONLY : O_WRONLY | O_CREAT | (appending ? O_APPEND : 0)) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return refuse(notRegularText(info.st_mode));
        return refuse(std::strerror(error));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(notRegularText(info.st_mode));
    }
    // Truncated only now that it is known to be a regular file.
    if (!reading && !appending && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(std::strerror(error));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int error = errno;
        ::close(fd);
        return refuse(std::strerror(error));
    }
    return stream;
}

bool IsTemporaryFileName(std::string_view name)
{
    // "." + at least one character of the target's name + "." + six random characters.
    return name.size() >= 9 + kTemporarySuffix.size() && name.starts_with('.') && name.ends_with(kTemporarySuffix);
}

int RemoveStaleTemporaryFiles(const fs::path& folder, long maxAgeSeconds)
{
    int removed = 0;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return 0;
    const std::time_t now = std::time(nullptr);
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryFileName(name))
            continue;
        struct stat info {};
        // Only a plain file: a link of that name is not ours to follow or remove.
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (now - info.st_mtime <= maxAgeSeconds)
            continue; // perhaps another run's, still being written
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

// ------------------------------------------------------------------------- reading

TextFileRead ReadTextFile(const fs::path& path, std::size_t maxBytes)
{
    TextFileRead result;
    // Opened without waiting: a FIFO without a writer must not hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = TextFileStatus::NotRegular;
        result.kind = FileKindName(info.st_mode);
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
            result.error = errno;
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
        // 8388608 gives "larger than 8 MB", 1000 gives "larger than 1000 bytes".
        if (maxBytes % (1024 * 1024) == 0)
            return "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
        return "larger than " + std::to_string(maxBytes) + " bytes";
    }
    return {};
}

std::string TextFileProblem(const TextFileRead& read, std::size_t maxBytes)
{
    if (read.status == TextFileStatus::CannotOpen && read.error != 0)
        return std::strerror(read.error);
    if (read.status == TextFileStatus::NotRegular && !read.kind.empty())
        return read.kind + ", not a regular file";
    return TextFileProblem(read.status, maxBytes);
}

// Each line is passed with its '\n', except a last one that has none. The view may point into a
// buffer reused for the next line, so onLine must copy what it keeps. Returns false only when
// onLine stops the walk; empty text makes no call and gives true.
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
        // The line ends at its first NUL, as a C string would, and loses its '\n' with the rest.
        // It is still counted and passed on, even if nothing is left.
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
        // The limit of 60 counts bytes of the file; each binary one takes four characters when
        // shown.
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

void AtomicFile::fail(const fs::path& path, int errorNumber)
{
    fail(path, std::strerror(errorNumber));
}

void AtomicFile::fail(const fs::path& path, std::string_view reason)
{
    m_failed = true;
    if (m_error.empty())
        m_error = FileErrorText(path, reason);
}

bool AtomicFile::open(const fs::path& target, bool keepContent)
{
    discard();
    m_failed = false;
    m_error.clear();
    m_flushToDisk = true;
    // A link is written through: its file is replaced beside itself, the link stays.
    m_target = target;
    m_resolved = followLinks(target);
    struct stat existing {};
    const bool exists = ::stat(m_resolved.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(target, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        fail(target, notRegularText(existing.st_mode));
        return false;
    }
    fs::path folder = m_resolved.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern =
        (folder / ("." + m_resolved.filename().string() + ".XXXXXX" + std::string(kTemporarySuffix))).string();
    const int fd = mkostemps(pattern.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        fail(target, errno);
        return false;
    }
    // The new file gets the old file's permissions, or those a plainly created file gets.
    if (fchmod(fd, permissionsFor(exists ? &existing : nullptr)) != 0) {
        fail(target, errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        fail(target, errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    m_temporary = pattern;
    if (keepContent && exists) {
        const TextFileRead old = ReadTextFile(m_resolved, kMaxJobFileBytes);
        if (!old.ok())
            fail(target, TextFileProblem(old, kMaxJobFileBytes));
        if (!old.ok() || !write(old.text)) {
            const std::string why = m_error;
            discard();
            m_failed = true;
            m_error = why;
            return false;
        }
    }
    return true;
}

bool AtomicFile::write(std::string_view data)
{
    if (!m_stream) {
        fail(m_target, "the file is not open");
        return false;
    }
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), m_stream) != data.size())
        fail(m_target, errno);
    return !m_failed;
}

bool AtomicFile::close()
{
    if (m_stream) {
        bool ok = std::fflush(m_stream) == 0 && std::ferror(m_stream) == 0;
        if (!ok)
            fail(m_target, errno != 0 ? errno : EIO);
        if (ok && m_flushToDisk && fsync(fileno(m_stream)) != 0) {
            fail(m_target, errno);
            ok = false;
        }
        if (std::fclose(m_stream) != 0 && ok)
            fail(m_target, errno);
        m_stream = nullptr;
    }
    if (!m_temporary.empty()) {
        if (const int injected = InjectedWriteFault(m_target)) {
            fail(m_target, injected);
            errno = injected; // as the system would leave it
        }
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
        fail(m_target, errno);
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
        ::unlink(m_resolved.c_str());
    if (ok && std::rename(m_temporary.c_str(), m_resolved.c_str()) != 0) {
        fail(m_target, errno);
        ok = false;
    }
    if (!ok && m_error.empty())
        fail(m_target, "the file could not be written");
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

bool WriteFileAtomically(const fs::path& path, std::string_view content, std::string* why)
{
    AtomicFile file;
    const bool ok = file.open(path) && file.write(content) && file.commit();
    if (!ok && why)
        *why = file.error().empty() ? FileErrorText(path, "the file could not be written") : file.error();
    return ok;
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
