#include "util/ShopLock.h"

#include "util/CText.h"
#include "util/TextFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// Not hidden: the operator who finds the shop refused sees what holds it.
constexpr const char* kLockName = "torvelix.lock";

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "this computer";
    return name;
}

// "07:42" today, "2027-01-01 07:42" another day.
std::string sinceText(std::time_t since)
{
    std::tm then{};
    std::tm today{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&since, &then);
    localtime_r(&now, &today);
    char text[32];
    const bool sameDay =
        then.tm_year == today.tm_year && then.tm_mon == today.tm_mon && then.tm_mday == today.tm_mday;
    std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &then);
    return text;
}

std::optional<ShopLockHolder> parseHolder(std::string_view text)
{
    ShopLockHolder holder;
    long long since = 0;
    bool any = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (key == "pid") {
            holder.pid = std::strtol(value.c_str(), nullptr, 10);
            any = any || holder.pid > 0;
        } else if (key == "host") {
            holder.host = value.substr(0, 100);
        } else if (key == "since") {
            since = std::strtoll(value.c_str(), nullptr, 10);
        }
    }
    if (!any)
        return std::nullopt;
    if (since > 0)
        holder.since = sinceText(static_cast<std::time_t>(since));
    return holder;
}

// A lock on the whole file, of this open file description: another description (another
// process, or another lock in this one) is refused while it is held.
bool lockWholeFile(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

fs::path ShopLockFile(const fs::path& folder)
{
    return (folder.empty() ? fs::path(".") : folder) / kLockName;
}

std::optional<ShopLockHolder> ReadShopLockHolder(const fs::path& folder)
{
    const TextFileRead read = ReadTextFile(ShopLockFile(folder), 4096);
    return read.ok() ? parseHolder(read.text) : std::nullopt;
}

std::string DescribeHolder(const std::optional<ShopLockHolder>& holder)
{
    if (!holder)
        return "another program";
    std::string text = CFormat("process %ld on %s", holder->pid, holder->host.empty() ? "?" : holder->host.c_str());
    if (!holder->since.empty())
        text += " since " + holder->since;
    return text;
}

std::string ShopOpenElsewhereMessage(const std::optional<ShopLockHolder>& holder)
{
    return "This shop is open in another window (" + DescribeHolder(holder) + ").";
}

std::string ShopBusyMessage(const fs::path& folder, const ShopLock& lock)
{
    if (lock.error() != 0)
        return CFormat("The shop folder %s cannot be locked: %s: %s. Nothing was written.", folder.string().c_str(),
                       lock.file().string().c_str(), std::strerror(lock.error()));
    return CFormat("The shop folder %s is in use by %s. Nothing was written.", folder.string().c_str(),
                   DescribeHolder(lock.holder()).c_str());
}

bool ShopLock::acquire(const fs::path& folder, double waitSeconds)
{
    release();
    m_file = ShopLockFile(folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (true) {
        if (tryOnce())
            return true;
        if (m_error != 0)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The holder names itself just after it took the lock: a moment later the
            // file says who it is.
            for (int tries = 0; !m_holder && tries < 10; ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                m_holder = ReadShopLockHolder(m_file.parent_path());
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ShopLock::tryOnce()
{
    m_error = 0;
    m_holder.reset();
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A shop folder this user may not write to (an installed example, a read-only
        // share): the lock cannot be taken, and nothing of the shop can be written by
        // this user either. Refused only while a writer who could holds it.
        return freeWithoutLockFile();
    }
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    if (!lockWholeFile(fd)) {
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN && error != EACCES) {
            m_error = error;
            return false;
        }
        // Held: the file says by whom. The holder writes it just after taking the lock,
        // so a read in between finds it empty and is tried again.
        m_holder = ReadShopLockHolder(m_file.parent_path());
        return false;
    }
    // Ours, also when the file names a process that died holding it: the kernel ended
    // that process's lock with it. The file now names this process.
    const std::string text = CFormat("pid=%ld\nhost=%s\nsince=%lld\n", static_cast<long>(::getpid()),
                                     hostName().c_str(), static_cast<long long>(std::time(nullptr)));
    // Written over the old name, then cut to length: a reader never finds it empty.
    if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())
        || ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
        // The lock holds without the name: others are still kept out.
    }
    m_fd = fd;
    return true;
}

bool ShopLock::freeWithoutLockFile()
{
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true; // no lock file: no one holds the shop
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    if (!held)
        return true;
    m_holder = ReadShopLockHolder(m_file.parent_path());
    return false;
}

void ShopLock::release()
{
    if (m_fd < 0)
        return;
    // The name stays: one who found the lock held reads who held it, also when it is
    // let go meanwhile. A free lock is what the kernel says, not the file.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace torvelix
