#pragma once
// The command line's hold on the shop folder: a command that writes into the shop takes
// the shop's lock first (waiting a few seconds for another writer to finish), and finds
// what a killed run left half done undone. Also what the commands say of the shop's
// settings and of a job file as they read them.

#include "util/ShopLock.h"

#include <filesystem>
#include <ostream>

namespace torvelix {

struct JobFileResult;
struct PageSession;

// How long a command waits for the shop's lock: TORVELIX_LOCK_WAIT seconds when set
// (0 to 600), else 5.
double ShopLockWaitSeconds();

// Takes the lock of the shop folder dir into lock. False, with the holder named on err,
// when another program holds it past the wait.
bool TakeShop(const std::filesystem::path& dir, ShopLock& lock, std::ostream& err);

// Whether path lies in the shop folder dir (a file a command writes there needs the lock).
bool InShopFolder(const std::filesystem::path& dir, const std::filesystem::path& path);

// Reads the shop's settings from dir into session. False, the reason on err, when they
// cannot be read; with refuseValues also when a value in them is refused, each said on
// err (a program is not cut from settings other than those the files say).
bool ReadShopSettings(PageSession& session, const std::filesystem::path& dir, std::ostream& err,
                      bool refuseValues = true);

// Says on err the records a job file read refused and, when the file was not read, why.
// False when it was not read.
bool ReportJobFileRead(const JobFileResult& read, std::ostream& err);

} // namespace torvelix
