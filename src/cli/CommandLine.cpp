#include "CommandLine.h"

#include "BatchCommand.h"
#include "PageCommand.h"
#include "Session.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopFile.h"
#include "util/CText.h"

#include <filesystem>
#include <ostream>

namespace torvelix {

namespace {

constexpr const char* kUsage =
    "usage: torvelix-cli [--dir DIR] check-settings\n"
    "       torvelix-cli [--dir DIR] open|box|miterrise|openrise [job options] [-o FILE] [--preview FILE.svg]\n"
    "job options: --type BOTH|LEFT|RIGHT --material N --fixture N --rises N --rise X --run X\n"
    "             --top-cut NAME --bottom-cut NAME --top-allowance X --bottom-allowance X\n"
    "             --top-extra X --bottom-extra X --stringers N\n"
    "box:         --riser SOLID|PLY --offset-amount X --shim-amount X --y-position X\n"
    "miterrise:   --top-width X --y-position X\n"
    "openrise:    --lander YES|NO\n"
    "       torvelix-cli [--dir DIR] lengths JOBFILE\n"
    "       torvelix-cli [--dir DIR] batch JOBFILE --layout N [--fixture N] [-o FILE]\n";

int usageError(std::ostream& err, const std::string& problem)
{
    err << "torvelix-cli: " << problem << "\n" << kUsage;
    return 2;
}

// Reads the settings files as the application does at start and shows the shop's
// own settings; changes no file.
int checkSettings(const std::filesystem::path& dir, std::ostream& out, std::ostream& err)
{
    Session session;
    SettingsLoad load = ReadSettings(session, dir);
    if (!load.ok) {
        err << load.message << "\n";
        if (load.read.lineNumber > 0)
            err << load.file.string() << ":" << load.read.lineNumber << ": " << load.read.lineText
                << "\n";
        err << load.detail << "\n";
        return 1;
    }
    for (const std::string& refused : load.refused)
        err << refused << "\n";
    if (!load.refused.empty())
        return 1;
    out << "settings OK\n";
    const ShopSettings& shop = session.shop;
    out << cformat("%s: rapid rate %.3f in/min, tool change %.3f s, code profile %s, "
                   "labels %.3f x %.3f in, label printer %s%s\n",
                   kShopFileName, shop.rapidRate, shop.toolChangeTime, shop.codeProfile.c_str(),
                   shop.labelWidth, shop.labelHeight,
                   shop.labelPrinter.empty() ? "(ask)" : shop.labelPrinter.c_str(),
                   ShopFileExists(dir) ? "" : " (no shop.ini: defaults)");
    return 0;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::filesystem::path dir = ".";
    size_t i = 0;
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        if (args[i] == "--dir") {
            if (i + 1 >= args.size())
                return usageError(err, "--dir needs a folder");
            dir = args[i + 1];
            i += 2;
        } else if (args[i] == "--help" || args[i] == "-h") {
            out << kUsage;
            return 0;
        } else {
            return usageError(err, "unknown option " + args[i]);
        }
    }
    if (i >= args.size())
        return usageError(err, "no command given");
    const std::string& command = args[i];
    if (command == "check-settings") {
        if (i + 1 != args.size())
            return usageError(err, "check-settings takes no further arguments");
        return checkSettings(dir, out, err);
    }
    const std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    if (command == "lengths" || command == "batch") {
        const int status =
            command == "lengths" ? RunLengthsCommand(dir, rest, out, err) : RunBatchCommand(dir, rest, out, err);
        if (status == 2)
            err << kUsage;
        return status;
    }
    if (IsPageCommand(command)) {
        const int status =
            RunPageCommand(dir, command, {args.begin() + static_cast<long>(i) + 1, args.end()}, out, err);
        if (status == 2)
            err << kUsage;
        return status;
    }
    return usageError(err, "unknown command " + command);
}

} // namespace torvelix
