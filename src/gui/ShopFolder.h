#pragma once
// Where the application keeps its shop: the folder that holds setup.ini, stringer.ini and
// the programs written. Chosen at start from --shop DIR, the folder the program was
// started in, or the folder remembered from an earlier start; on a first start the
// operator is offered a new shop made from the example shop shipped with the program.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace torvelix {

// The folder named by "--shop DIR" or "--shop=DIR" among the program's arguments.
std::optional<std::filesystem::path> ShopArgument(const QStringList& arguments);

// The example shop shipped with the program: share/torvelix/examples/shop beside the
// installed program's bin folder, else the source tree's examples/shop (a build run
// from its build folder).
std::filesystem::path ExampleShopFolder();

// A folder that holds setup.ini.
bool IsShopFolder(const std::filesystem::path& folder);

// Makes folder (and its parents) and copies into it every file of the example shop that
// it does not hold yet: a file already there is never replaced. False, with the reason,
// when the folder could not be made or a file not copied.
bool CreateShopFromExample(const std::filesystem::path& example, const std::filesystem::path& folder,
                           QString& reason);

// The folder a new shop is offered in: ~/torvelix-shop.
std::filesystem::path DefaultShopFolder();

// The shop folder remembered from an earlier start (QSettings), and remembering one.
std::optional<std::filesystem::path> RememberedShopFolder();
void RememberShopFolder(const std::filesystem::path& folder);

// The shop folder for this start: --shop DIR when given, else the start folder when it
// is a shop, else the remembered shop. When the folder found is not yet a shop (or none
// was found), asks the operator whether to create one from the example shop (in
// ~/torvelix-shop, or a folder chosen) and remembers the shop created, unless --shop
// named it. Nothing when the operator declined or the shop could not be made (said).
std::optional<std::filesystem::path> ChooseShopFolder(const QStringList& arguments,
                                                      const std::filesystem::path& startFolder);

} // namespace torvelix
