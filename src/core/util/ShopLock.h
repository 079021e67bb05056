#pragma once
// One writer per shop folder: a lock on the file torvelix.lock in the folder, held by
// the window for its lifetime and by each command-line command that writes into the
// shop for its run. The lock is the kernel's (an open-file-description fcntl lock, so
// it ends with the process however it ends: a killed holder's lock is simply free); the
// file names the holder (process id, host, since when) for the others to say who.

#include <filesystem>
#include <optional>
#include <string>

namespace torvelix {

// Who holds a shop's lock, as its lock file says.
struct ShopLockHolder {
    long pid = 0;
    std::string host;
    std::string since; // local time "HH:MM" (with the date when not today)
};

// "process 4121 on bench-pc since 07:42" ("another program" when the file names none).
std::string DescribeHolder(const std::optional<ShopLockHolder>& holder);

class ShopLock {
public:
    ShopLock() = default;
    ~ShopLock() { release(); }
    ShopLock(const ShopLock&) = delete;
    ShopLock& operator=(const ShopLock&) = delete;

    // Takes the lock of folder, trying again for up to waitSeconds. True when held (or,
    // in a folder this user cannot write to, when no one holds it); otherwise holder()
    // names who has it, or error() why the lock file could not be used.
    bool acquire(const std::filesystem::path& folder, double waitSeconds = 0.0);
    void release();
    bool held() const { return m_fd >= 0; }

    const std::optional<ShopLockHolder>& holder() const { return m_holder; }
    // errno when the lock file could not be opened or locked for another reason than
    // another holder (0 otherwise).
    int error() const { return m_error; }
    const std::filesystem::path& file() const { return m_file; }

private:
    bool tryOnce();
    bool freeWithoutLockFile();

    int m_fd = -1;
    int m_error = 0;
    std::filesystem::path m_file;
    std::optional<ShopLockHolder> m_holder;
};

// The lock file of a shop folder.
std::filesystem::path ShopLockFile(const std::filesystem::path& folder);
// What the lock file names now (nothing when it names no one).
std::optional<ShopLockHolder> ReadShopLockHolder(const std::filesystem::path& folder);

// The window's message when another holds the shop.
std::string ShopOpenElsewhereMessage(const std::optional<ShopLockHolder>& holder);
// The command line's message when it could not take the lock.
std::string ShopBusyMessage(const std::filesystem::path& folder, const ShopLock& lock);

} // namespace torvelix
