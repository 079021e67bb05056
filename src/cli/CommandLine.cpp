/*
 * Turns the words of a command line into one command run and its exit status. RunCommandLine first
 * takes the global options out of the words, then answers a call for help, and then hands the
 * remaining words and the shop folder to the function behind the named command. The commands'
 * usage text feeds the help output, the usage shown after a mistake and the suggestions for
 * mistyped words, so its wording and layout matter to all three.
 */
#include "CommandLine.h"

#include "BatchCommand.h"
#include "CheckCommand.h"
#include "CliHelp.h"
#include "PageCommand.h"
#include "PlanCommand.h"
#include "StairCommand.h"
#include "TranslateCommand.h"
#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopFile.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <filesystem>
#include <ostream>

namespace torvelix {

namespace {

// The commands' usage; the page commands' job options are those the pages describe.
const std::string& Usage()
{
    // Built on the first call and kept. The page options must stand directly after the page
    // commands' synopsis: CommandSection gives a command the lines up to the next synopsis line,
    // so anywhere else box would lose its job options in its help and in the suggestions.
    static const std::string usage = std::string(
    "usage: torvelix-cli [--dir DIR] check-settings\n"
    "       torvelix-cli [--dir DIR] open|box|miterrise|openrise [job options] [-o FILE]\n"
    "                    [--preview FILE.svg] [--dxf FILE.dxf] [--pdf FILE.pdf] [--force]\n"
    "                    [--controller NAME] [--report FILE.json]\n"
    "                    [--settings | --setting 1|2]\n") + PageOptionsUsage() +
    "       torvelix-cli [--dir DIR] lengths JOBFILE\n"
    "       torvelix-cli [--dir DIR] batch JOBFILE --layout N [--fixture N] [-o FILE]\n"
    "                    [--preview FILE.svg] [--dxf FILE.dxf] [--pdf FILE.pdf] [--force]\n"
    "                    [--controller NAME] [--report FILE.json]\n"
    "                    [--settings | --setting 1|2]\n"
    "       torvelix-cli [--dir DIR] plan JOBFILE [--boards 10,12,14,16] [--fixture N] [-o PLANNED.csv]\n"
    "                    [--pull-list FILE.csv] [--cut-list FILE.csv] [--pdf FILE.pdf] [--json]\n"
    "       torvelix-cli [--dir DIR] check FILE.tap [--board X,Y,W,L,T]... [--json]\n"
    "       torvelix-cli [--dir DIR] translate FILE.tap --controller NAME [-o FILE]\n"
    "       torvelix-cli [--dir DIR] stair --total-rise X [--total-run X] [--rises N] [--rise X]\n"
    "                    [--tread X] [--profile NAME] [--json]\n";
    return usage;
}

// What --help shows before the commands' usage.
constexpr const char* kGlobalUsage =
    "usage: torvelix-cli [--dir DIR] COMMAND [options]\n"
    "       torvelix-cli [COMMAND] --help\n"
    "       torvelix-cli --version\n"
    "global options, before or after the command:\n"
    "  --dir DIR     the shop folder holding setup.ini and stringer.ini (default: .)\n"
    "  -h, --help    this usage; after a command, the command's usage\n"
    "  --version     the version\n"
    "  --force       write a program the check found errors in (page commands, batch)\n"
    "commands:\n";

int usageError(std::ostream& err, const std::string& problem, std::string_view command = {})
{
    err << "torvelix-cli: " << problem << "\n" << CommandUsage(command);
    return 2;
}

// Reads the settings files as the application does at start and shows the shop's
// own settings; changes no file.
int checkSettings(const std::filesystem::path& dir, std::ostream& out, std::ostream& err)
{
    PageSession session;
    SettingsLoad load = ReadSettings(session, dir);
    if (!load.ok) {
        err << load.message << "\n";
        // The place is printed only when the reader gave a line number; the detail follows either
        // way.
        if (load.read.lineNumber > 0)
            err << load.file.string() << ":" << load.read.lineNumber << ": " << load.read.lineText
                << "\n";
        err << load.detail << "\n";
        return 1;
    }
    for (const std::string& refused : load.refused)
        err << refused << "\n";
    // Refused values leave load.ok true, so they need a test of their own. It comes after the loop
    // so that all of them are listed before the command fails.
    if (!load.refused.empty())
        return 1;
    out << "settings OK\n";
    const ShopSettings& shop = session.shop;
    out << CFormat("%s: rapid rate %.3f in/min, tool change %.3f s, code profile %s, "
                   "labels %.3f x %.3f in, label printer %s%s\n",
                   kShopFileName, shop.rapidRate, shop.toolChangeTime, shop.codeProfile.c_str(),
                   shop.labelWidth, shop.labelHeight,
                   shop.labelPrinter.empty() ? "(ask)" : shop.labelPrinter.c_str(),
                   ShopFileExists(dir) ? "" : " (no shop.ini: defaults)");
    return 0;
}

// Before a command that writes into the shop: the temporary files of runs that were
// killed (older than an hour) in the shop and the controller's folder.
void sweepTemporaryFiles(const std::filesystem::path& dir)
{
    RemoveStaleTemporaryFiles(dir);
    PageSession session;
    // The controller's folder is known only from the settings. When these cannot be read, nothing
    // is said here and only the shop folder is swept; when both paths are the same text, the
    // folder is not swept twice.
    if (ReadSettings(session, dir).ok && session.setup.controllerPath != dir.string())
        RemoveStaleTemporaryFiles(session.setup.controllerPath);
}

} // namespace

std::string CommandUsage(std::string_view command)
{
    const std::string section = CommandSection(Usage(), command);
    // Cutting up to the program name drops what leads the synopsis line, either "usage: " itself
    // or the spaces that line up under it, so a section from the middle of the text also starts
    // with one "usage: ".
    return section.empty() ? std::string(Usage()) : "usage: " + section.substr(section.find("torvelix-cli"));
}

std::string UnknownOptionProblem(std::string_view command, std::string_view option)
{
    // A command's section does not name --help or --version, so the global words are added for a
    // slip in one of those to find its match.
    std::vector<std::string> known = OptionWords(kGlobalUsage);
    for (std::string& word : OptionWords(CommandSection(Usage(), command)))
        known.push_back(std::move(word));
    return UnknownWordProblem("option", option, known);
}

int RunCommandLine(const std::vector<std::string>& given, std::ostream& out, std::ostream& err)
{
    // The global options may stand before or after the command: they are taken out
    // here, and the command sees only its own words.
    std::filesystem::path dir = ".";
    std::vector<std::string> args;
    bool help = false;
    bool force = false;
    // For example "--dir shop box --force -o a.tap" leaves box, -o and a.tap in args. --dir takes
    // the next word whatever it looks like, and a later --dir replaces an earlier one. --version
    // ends the run at once, while --help only sets a flag, so a --dir without a folder after it is
    // still a usage error.
    for (size_t k = 0; k < given.size(); ++k) {
        if (given[k] == "--force") {
            force = true;
        } else if (given[k] == "--dir") {
            if (k + 1 >= given.size())
                return usageError(err, "--dir needs a folder");
            dir = given[++k];
        } else if (given[k] == "--help" || given[k] == "-h") {
            help = true;
        } else if (given[k] == "--version") {
            out << "torvelix-cli " << TORVELIX_VERSION << "\n";
            return 0;
        } else {
            args.push_back(given[k]);
        }
    }
    // Help is answered before the command is looked up for running, so a missing or unknown
    // command together with --help gets the full usage and status 0.
    if (help) {
        if (args.empty() || CommandSection(Usage(), args[0]).empty())
            out << kGlobalUsage << Usage();
        else
            out << CommandUsage(args[0]);
        return 0;
    }
    size_t i = 0;
    // The global options are gone by now, so a dash here means an unknown option standing where
    // the command should be.
    if (i < args.size() && args[i].rfind("-", 0) == 0)
        return usageError(err, UnknownOptionProblem({}, args[i]));
    if (i >= args.size())
        return usageError(err, "no command given");
    const std::string& command = args[i];
    if (command == "check-settings") {
        if (i + 1 != args.size())
            return usageError(err, "check-settings takes no further arguments", command);
        return checkSettings(dir, out, err);
    }
    const std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    if (command == "check") {
        const int status = RunCheckCommand(dir, rest, out, err);
        // Status 2 means the words were wrong, so the usage follows; a refused job (status 1) gets
        // none. The other commands below do the same.
        if (status == 2)
            err << CommandUsage(command);
        return status;
    }
    if (command == "plan") {
        const int status = RunPlanCommand(dir, rest, out, err);
        if (status == 2)
            err << CommandUsage(command);
        return status;
    }
    if (command == "translate") {
        const int status = RunTranslateCommand(dir, rest, out, err);
        if (status == 2)
            err << CommandUsage(command);
        return status;
    }
    // The sweep runs before the command reads its own options, so it happens even when those turn
    // out to be wrong.
    if (command == "lengths" || command == "batch" || IsPageCommand(command))
        sweepTemporaryFiles(dir);
    if (command == "lengths" || command == "batch" || command == "stair") {
        const int status = command == "lengths" ? RunLengthsCommand(dir, rest, out, err)
                           : command == "batch" ? RunBatchCommand(dir, rest, out, err, force)
                                                : RunStairCommand(dir, rest, out, err);
        if (status == 2)
            err << CommandUsage(command);
        return status;
    }
    if (IsPageCommand(command)) {
        // The loop above removed --force from the words, so it must be passed on by itself; only
        // batch and the page commands receive it.
        const int status = RunPageCommand(dir, command, rest, out, err, force);
        if (status == 2)
            err << CommandUsage(command);
        return status;
    }
    return usageError(err, UnknownWordProblem("command", command, CommandWords(Usage())));
}

} // namespace torvelix
