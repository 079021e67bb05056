/*
 * Gets a command into the shop folder and puts on err what goes wrong there, whether in taking the
 * lock, reading the settings or reading a job file. The bool results tell the caller whether it
 * can go on.
 */
#include "ShopAccess.h"

#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "settings/SettingsLifecycle.h"
#include "util/FileCommit.h"

#include <cstdlib>

namespace torvelix {

namespace fs = std::filesystem;

double ShopLockWaitSeconds()
{
    // Left to the shop: a slow network folder may need a longer wait; a test a shorter one.
    if (const char* text = std::getenv("TORVELIX_LOCK_WAIT")) {
        char* end = nullptr;
        const double seconds = std::strtod(text, &end);
        // An empty value, trailing text as in 5s, or a number outside 0 to 600 falls through to
        // the default without a message.
        if (end != text && *end == '\0' && seconds >= 0.0 && seconds <= 600.0)
            return seconds;
    }
    return 5.0;
}

bool TakeShop(const fs::path& dir, ShopLock& lock, std::ostream& err)
{
    if (!lock.acquire(dir, ShopLockWaitSeconds())) {
        err << ShopBusyMessage(dir, lock) << "\n";
        return false;
    }
    // Must follow the lock: without it, another program's commit still in progress could be taken
    // for an interrupted one.
    RecoverInterruptedCommit(dir);
    return true;
}

bool InShopFolder(const fs::path& dir, const fs::path& path)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(dir.empty() ? fs::path(".") : dir, error);
    // Made absolute first, so a bare job.csv gets the current folder as its parent. Only the
    // direct parent is compared: a file in a subfolder of the shop answers false.
    fs::path parent = fs::absolute(path, error).parent_path();
    parent = fs::weakly_canonical(parent, error);
    return parent == folder;
}

bool ReadShopSettings(PageSession& session, const fs::path& dir, std::ostream& err, bool refuseValues)
{
    const SettingsLoad load = ReadSettings(session, dir);
    if (!load.ok) {
        err << load.message << "\n" << load.detail << "\n";
        return false;
    }
    if (!refuseValues)
        return true;
    for (const std::string& refused : load.refused)
        err << refused << "\n";
    return load.refused.empty();
}

bool ReportJobFileRead(const JobFileResult& read, std::ostream& err)
{
    for (const std::string& refused : read.refused)
        err << refused << "\n";
    // Refused records alone do not make this false; a caller that cannot do without them must look
    // at read.refused itself.
    if (read.result == 0) {
        err << (read.message.empty() ? "Can't open input file." : read.message) << "\n";
        if (!read.detail.empty())
            err << read.detail << "\n";
        return false;
    }
    return true;
}

} // namespace torvelix
