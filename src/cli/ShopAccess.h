#pragma once
// The command line's hold on the shop folder: a command that writes into the shop takes
// the shop's lock first (waiting a few seconds for another writer to finish), and finds
// what a killed run left half done undone.

#include "util/ShopLock.h"

#include <filesystem>
#include <ostream>

namespace torvelix {

// How long a command waits for the shop's lock: TORVELIX_LOCK_WAIT seconds when set
// (0 to 600), else 5.
double ShopLockWaitSeconds();

// Takes the lock of the shop folder dir into lock. False, with the holder named on err,
// when another program holds it past the wait.
bool TakeShop(const std::filesystem::path& dir, ShopLock& lock, std::ostream& err);

// Whether path lies in the shop folder dir (a file a command writes there needs the lock).
bool InShopFolder(const std::filesystem::path& dir, const std::filesystem::path& path);

} // namespace torvelix
