#pragma once
// Reading and writing shop.ini: the same line rules as setup.ini (KEY=value, letter
// fields, "[" starts a comment, a key it does not know stops the read).

#include "settings/SettingsRead.h"
#include "settings/ShopSettings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvelix {

inline constexpr const char* kShopFileName = "shop.ini";

// Reads the text of a shop.ini into shop, over the values already there.
SettingsRead ParseShopText(std::string_view text, ShopSettings& shop);

// Reads dir/shop.ini into shop. A missing file is not an error: the defaults stand
// (check missing with ShopFileExists when it matters).
SettingsRead ReadShopFile(const std::filesystem::path& dir, ShopSettings& shop);
bool ShopFileExists(const std::filesystem::path& dir);

// The whole text of shop.ini, with "\n" line ends and a comment on each setting.
std::string FormatShopFile(const ShopSettings& shop);

// Writes dir/shop.ini ("\r\n" line ends), replacing it atomically.
bool WriteShopFile(const std::filesystem::path& dir, const ShopSettings& shop, std::string* why = nullptr);

} // namespace torvelix
