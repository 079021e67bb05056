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
        kept += attempt == 1 ? std::string(".bad") : CFormat(".bad.%d", attempt);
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
        load.detail = CFormat("Line %d: %s (%s).", read.lineNumber, read.lineText.c_str(),
                              read.reason.c_str());
    else
        load.detail = CFormat("%s: %s.", file.c_str(), read.reason.c_str());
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
        refused.push_back(CFormat("%s, line %d: %s: %s; the value is not used.", file.filename().c_str(),
                                  value.lineNumber, value.lineText.c_str(), value.reason.c_str()));
        writeAtExit = false;
    }
}

// The names of the values a refusal gives: "TABLE W must be ...; TABLE H must be ...".
std::vector<std::string> refusedNames(const std::string& reason)
{
    std::vector<std::string> names;
    std::string_view rest = reason;
    while (!rest.empty()) {
        const std::size_t end = rest.find("; ");
        const std::string_view one = rest.substr(0, end);
        names.emplace_back(one.substr(0, one.find(" must be ")));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return names;
}

std::vector<std::string> refusedReasons(const std::string& reason)
{
    std::vector<std::string> reasons;
    std::string_view rest = reason;
    while (!rest.empty()) {
        const std::size_t end = rest.find("; ");
        reasons.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return reasons;
}

} // namespace

KeptSetupState SetupStateAtExit(const MachineSetup& now, const SettingsGuard& guard)
{
    KeptSetupState state;
    if (!guard.keptSetup || guard.writeSetup)
        return state;
    const KeptSetup& kept = *guard.keptSetup;
    for (std::size_t i = 0; i < kept.names.size(); ++i) {
        const float* value = SetupRangedValue(now, kept.names[i]);
        const float* before = SetupRangedValue(kept.atStart, kept.names[i]);
        if (!value || !before || *value == *before) {
            state.unmended.push_back(kept.reasons[i]);
            state.unmendedNames.push_back(before ? CFormat("%s at its default %.3f", kept.names[i].c_str(), *before)
                                                 : kept.names[i] + " at its default");
        }
    }
    if (state.unmended.empty())
        return state;
    // The page the window was left on alone is no change worth a question.
    MachineSetup atStart = kept.atStart;
    atStart.lastPage = now.lastPage;
    state.exit = FormatSetupFile(now) == FormatSetupFile(atStart) ? KeptSetupExit::KeepQuietly : KeptSetupExit::Ask;
    return state;
}

void ReleaseKeptSetup(SettingsGuard& guard)
{
    guard.writeSetup = true;
    guard.keptSetup.reset();
}

std::string KeptSetupQuestion(const fs::path& file, const KeptSetupState& state)
{
    std::string values;
    for (const std::string& reason : state.unmended)
        values += "\n" + reason + ".";
    std::string names;
    for (std::size_t i = 0; i < state.unmendedNames.size(); ++i)
        names += (i == 0 ? "" : i + 1 == state.unmendedNames.size() ? " and " : ", ") + state.unmendedNames[i];
    return CFormat("%s is kept unchanged: it holds a value beyond its range, which stops it from being saved:%s\n"
                   "The changes made since start are not saved.\n"
                   "Save them with %s, or go back and mend it in Setup.",
                   file.c_str(), values.c_str(), names.c_str());
}

SettingsLoad ReadSettingsFiles(const SettingsRecords& records)
{
    SettingsLoad load;
    std::vector<std::string> refused;
    // One file read: its refused values noted; one that cannot be read ends the load.
    auto took = [&](const char* name, const SettingsRead& read, bool& writeAtExit, const char* failure) {
        noteRefusedValues(refused, records.folder / name, read, writeAtExit);
        if (!read.ok)
            load = failedLoad(records.folder / name, read, failure);
        return read.ok;
    };
    const SettingsRead setupRead = ReadSetupFile(records.folder, records.setup);
    if (took(kSetupFileName, setupRead, records.guard.writeSetup, "Unable to read SETUP.INI file.")) {
        if (!setupRead.refused.empty()) {
            KeptSetup kept;
            for (const RefusedValue& value : setupRead.refused) {
                for (std::string& name : refusedNames(value.reason))
                    kept.names.push_back(std::move(name));
                for (std::string& reason : refusedReasons(value.reason))
                    kept.reasons.push_back(std::move(reason));
            }
            kept.atStart = records.setup;
            records.guard.keptSetup = std::move(kept);
        }
        // shop.ini is this program's own addition: a shop without one runs on its
        // defaults, and the file is written with them.
        if (took(kStringerFileName, ReadStringerFile(records.folder, records.stringer), records.guard.writeStringer,
                 "Unable to read STRINGER.INI file."))
            took(kShopFileName, ReadShopFile(records.folder, records.shop), records.guard.writeShop,
                 "Unable to read SHOP.INI file.");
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
        load.detail += CFormat(" The file was kept as %s.", kept->c_str());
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
