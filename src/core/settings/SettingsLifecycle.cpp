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
        if (!error)
            return kept;
        return std::nullopt;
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
        load.detail = cformat("%s: %s.", file.filename().c_str(), read.reason.c_str());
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

SettingsLoad ReadSettings(Session& session, const fs::path& startDirectory)
{
    SetDefaultSettings(session, startDirectory);
    SettingsLoad load;
    std::vector<std::string> refused;
    SettingsRead setupRead = ReadSetupFile(startDirectory, session.setup);
    noteRefusedValues(refused, startDirectory / kSetupFileName, setupRead, session.guard.writeSetup);
    if (!setupRead.ok) {
        load = failedLoad(startDirectory / kSetupFileName, setupRead,
                          "Unable to read SETUP.INI file.");
    } else {
        SettingsRead stringerRead = ReadStringerFile(startDirectory, session.stringer);
        noteRefusedValues(refused, startDirectory / kStringerFileName, stringerRead, session.guard.writeStringer);
        if (!stringerRead.ok) {
            load = failedLoad(startDirectory / kStringerFileName, stringerRead,
                              "Unable to read STRINGER.INI file.");
        } else {
            // shop.ini is this program's own addition: a shop without one runs on its
            // defaults, and the file is written with them.
            SettingsRead shopRead = ReadShopFile(startDirectory, session.shop);
            noteRefusedValues(refused, startDirectory / kShopFileName, shopRead, session.guard.writeShop);
            if (!shopRead.ok)
                load = failedLoad(startDirectory / kShopFileName, shopRead,
                                  "Unable to read SHOP.INI file.");
        }
    }
    LoadPageJobs(session.pages, session.stringer);
    load.refused = std::move(refused);
    return load;
}

void GuardUnreadableSettings(Session& session, SettingsLoad& load)
{
    if (load.ok)
        return;
    const fs::path setupPath = session.startDirectory / kSetupFileName;
    const fs::path stringerPath = session.startDirectory / kStringerFileName;
    const fs::path shopPath = session.startDirectory / kShopFileName;
    const bool setupFailed = load.file == setupPath;
    const bool stringerFailed = load.file == stringerPath;
    // The files after the one that failed were not read, so whatever they hold stays.
    if (setupFailed && pathExists(stringerPath))
        session.guard.writeStringer = false;
    if ((setupFailed || stringerFailed) && pathExists(shopPath))
        session.guard.writeShop = false;
    if (!pathExists(load.file))
        return;
    if (auto kept = KeepUnreadableFile(load.file)) {
        load.detail += cformat(" The file was kept as %s.", kept->c_str());
    } else {
        (setupFailed      ? session.guard.writeSetup
         : stringerFailed ? session.guard.writeStringer
                          : session.guard.writeShop) = false;
        load.detail += " The file was left as it is and will not be replaced.";
    }
}

std::vector<std::string> SaveSettings(Session& session)
{
    // The pages' remembered inputs go back into stringer.ini.
    StorePageJobs(session.pages, session.stringer);
    std::vector<std::string> messages;
    if (session.guard.writeSetup && !WriteSetupFile(session.startDirectory, session.setup))
        messages.emplace_back("Unable to write to Setup.ini File.");
    if (session.guard.writeStringer
        && !WriteStringerFile(session.startDirectory, session.stringer))
        messages.emplace_back("Unable to write to Stringer.ini File.");
    if (session.guard.writeShop && !WriteShopFile(session.startDirectory, session.shop))
        messages.emplace_back("Unable to write to Shop.ini File.");
    return messages;
}

} // namespace torvelix
