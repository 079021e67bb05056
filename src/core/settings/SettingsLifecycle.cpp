#include "settings/SettingsLifecycle.h"

#include "settings/SetupFile.h"
#include "settings/ShopFile.h"
#include "settings/StringerFile.h"
#include "util/CText.h"

namespace torvelix {

namespace fs = std::filesystem;

std::optional<fs::path> KeepUnreadableFile(const fs::path& path)
{
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path kept = path;
        kept += attempt == 1 ? std::string(".bad") : cformat(".bad.%d", attempt);
        std::error_code error;
        if (fs::exists(fs::symlink_status(kept, error)))
            continue;
        fs::rename(path, kept, error);
        if (error)
            return std::nullopt;
        // The copy may hold a password as typed (a file of an earlier version): it is
        // the owner's alone. A link moved aside is left as it points.
        if (fs::is_regular_file(fs::symlink_status(kept, error)))
            fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write, error);
        return kept;
    }
    return std::nullopt;
}

namespace {

SettingsLoad failedLoad(const fs::path& file, const SettingsRead& read, std::string message)
{
    SettingsLoad load{false, std::move(message), {}, file, read, {}};
    if (read.lineNumber > 0)
        load.detail = cformat("Line %d: %s (%s).", read.lineNumber, read.lineText.c_str(),
                              read.reason.c_str());
    else
        load.detail = cformat("%s: %s.", file.c_str(), read.reason.c_str());
    return load;
}

bool pathExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void noteRefusedValues(std::vector<std::string>& refused, const fs::path& file, const SettingsRead& read,
                       bool& writeAtExit)
{
    for (const RefusedValue& value : read.refused) {
        refused.push_back(cformat("%s, line %d: %s: %s; the value is not used.", file.filename().c_str(),
                                  value.lineNumber, value.lineText.c_str(), value.reason.c_str()));
        writeAtExit = false;
    }
}

} // namespace

SettingsLoad ReadSettingsFiles(const SettingsRecords& records)
{
    SettingsLoad load;
    std::vector<std::string> refused;
    SettingsRead setupRead = ReadSetupFile(records.folder, records.setup);
    noteRefusedValues(refused, records.folder / kSetupFileName, setupRead, records.guard.writeSetup);
    if (!setupRead.ok) {
        load = failedLoad(records.folder / kSetupFileName, setupRead,
                          "Unable to read SETUP.INI file.");
    } else {
        SettingsRead stringerRead = ReadStringerFile(records.folder, records.stringer);
        noteRefusedValues(refused, records.folder / kStringerFileName, stringerRead, records.guard.writeStringer);
        if (!stringerRead.ok) {
            load = failedLoad(records.folder / kStringerFileName, stringerRead,
                              "Unable to read STRINGER.INI file.");
        } else {
            // shop.ini is this program's own addition: a shop without one runs on its
            // defaults, and the file is written with them.
            SettingsRead shopRead = ReadShopFile(records.folder, records.shop);
            noteRefusedValues(refused, records.folder / kShopFileName, shopRead, records.guard.writeShop);
            if (!shopRead.ok)
                load = failedLoad(records.folder / kShopFileName, shopRead,
                                  "Unable to read SHOP.INI file.");
        }
    }
    load.refused = std::move(refused);
    return load;
}

void GuardUnreadableSettings(const SettingsRecords& records, SettingsLoad& load)
{
    if (load.ok)
        return;
    const fs::path setupPath = records.folder / kSetupFileName;
    const fs::path stringerPath = records.folder / kStringerFileName;
    const fs::path shopPath = records.folder / kShopFileName;
    const bool setupFailed = load.file == setupPath;
    const bool stringerFailed = load.file == stringerPath;
    // The files after the one that failed were not read, so whatever they hold stays.
    if (setupFailed && pathExists(stringerPath))
        records.guard.writeStringer = false;
    if ((setupFailed || stringerFailed) && pathExists(shopPath))
        records.guard.writeShop = false;
    if (!pathExists(load.file))
        return;
    if (auto kept = KeepUnreadableFile(load.file)) {
        load.detail += cformat(" The file was kept as %s.", kept->c_str());
    } else {
        (setupFailed      ? records.guard.writeSetup
         : stringerFailed ? records.guard.writeStringer
                          : records.guard.writeShop) = false;
        load.detail += " The file was left as it is and will not be replaced.";
    }
}

std::vector<std::string> WriteSettingsFiles(const SettingsRecords& records)
{
    // The sentence of each file, then the file and the system's reason on the next line.
    std::vector<std::string> messages;
    std::string why;
    if (records.guard.writeSetup && !WriteSetupFile(records.folder, records.setup, &why))
        messages.push_back("Unable to write to Setup.ini File.\n" + why);
    if (records.guard.writeStringer && !WriteStringerFile(records.folder, records.stringer, &why))
        messages.push_back("Unable to write to Stringer.ini File.\n" + why);
    if (records.guard.writeShop && !WriteShopFile(records.folder, records.shop, &why))
        messages.push_back("Unable to write to Shop.ini File.\n" + why);
    return messages;
}

} // namespace torvelix
