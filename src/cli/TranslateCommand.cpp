/*
 * Translates a checked program for another controller, either from a finished file or as part of a
 * page or batch run. RunTranslateCommand does the first: it parses the arguments, reads the shop
 * settings, finds the profile, translates in memory and touches the target last, so an earlier
 * return leaves the target file alone. For a run, ChooseProgramFile comes first and puts the
 * controller and the output choice into the session, and FinishTranslatedRun reports afterwards
 * from what the run left there. Status 2 stands for a request that cannot be started, 1 for a
 * translation or a write that failed.
 */
#include "TranslateCommand.h"

#include "ShopAccess.h"
#include "shared/PageSession.h"
#include "shared/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace torvelix {

namespace fs = std::filesystem;

int RunTranslateCommand(const fs::path& dir, const std::vector<std::string>& options, std::ostream& out,
                        std::ostream& err)
{
    std::optional<fs::path> file;
    std::optional<fs::path> output;
    std::optional<std::string> controller;
    for (size_t k = 0; k < options.size(); ++k) {
        const std::string& option = options[k];
        // The value is taken with ++k, so the loop does not read it again as an argument, and it
        // may itself begin with a dash. An option given twice keeps its last value.
        if (option == "--controller" || option == "-o") {
            if (k + 1 >= options.size()) {
                err << "torvelix-cli: " << option << " needs a value\n";
                return 2;
            }
            (option == "-o" ? (void)(output = options[++k]) : (void)(controller = options[++k]));
        } else if (!file && option.rfind("-", 0) != 0) {
            // The first argument without a leading dash is the program; a second one falls through
            // to the error below, as an unknown option does.
            file = option;
        } else {
            err << "torvelix-cli: unknown translate argument " << option << "\n";
            return 2;
        }
    }
    if (!file || !controller) {
        err << "torvelix-cli: translate needs a program file and --controller NAME\n";
        return 2;
    }
    PageSession session;
    if (!ReadShopSettings(session, dir, err, false))
        return 2;
    std::string problem;
    std::string name = *controller;
    // Folded by arithmetic on A to Z, so the locale plays no part and other bytes pass unchanged:
    // "ABC-2" is looked up as "abc-2".
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::optional<ControllerProfile> profile = FindControllerProfile(name, dir, problem);
    if (!profile) {
        err << "torvelix-cli: " << problem << "\n";
        return 2;
    }
    std::error_code error;
    std::ifstream in(*file, std::ios::binary);
    // On some platforms a directory opens like a file, so it is tested for separately; the
    // error_code form keeps the test from throwing.
    if (!in || fs::is_directory(*file, error)) {
        err << "torvelix-cli: cannot read " << file->string() << "\n";
        return 2;
    }
    const std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << "torvelix-cli: cannot read " << file->string() << "\n";
        return 2;
    }
    const Translation t = TranslateProgram(program, SessionCheckShop(session), *profile);
    if (!t.ok) {
        err << "torvelix-cli: " << t.problem << " Nothing written.\n";
        return 1;
    }
    // Without -o the result lies beside the source: part.tap with the extension .nc becomes
    // part.nc.
    fs::path target = output ? *output : fs::path(*file).replace_extension(profile->extension);
    // A profile with the source's own extension gives back the same path. Replacing the source has
    // to be asked for by name, so this is refused unless -o was given.
    if (!output && target == *file) {
        err << "torvelix-cli: the translation would replace " << file->string() << ": name it with -o\n";
        return 2;
    }
    if (!WriteFileAtomically(target, t.program)) {
        err << "torvelix-cli: cannot write " << target.string() << "\n";
        return 1;
    }
    if (profile->native) {
        out << CFormat("Written for %s, as it stands: %s\n", profile->title.c_str(), target.string().c_str());
        return 0;
    }
    // Rounded before it is split, so the seconds cannot show as 60: 119.6 becomes 120 and prints
    // as 2:00.
    const int seconds = static_cast<int>(std::lround(t.runSeconds));
    out << CFormat("Translated for %s and proven equal: %s (%zu board%s, %d tool change%s, run time %d:%02d)\n",
                   profile->title.c_str(), target.string().c_str(), t.boards, t.boards == 1 ? "" : "s",
                   t.toolChanges, t.toolChanges == 1 ? "" : "s", seconds / 60, seconds % 60);
    return 0;
}

} // namespace torvelix

namespace torvelix {

// The name is folded to lower case whether it came from the option or from shop.ini. When the
// result is empty the message is already out, so a caller just returns its status.
std::optional<ControllerProfile> ChosenController(const fs::path& dir, const Session& session,
                                                  const std::optional<std::string>& option, std::ostream& err)
{
    std::string name = option ? *option : session.shop.controller;
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    std::string problem;
    std::optional<ControllerProfile> profile = FindControllerProfile(name, dir, problem);
    if (!profile)
        err << "torvelix-cli: " << problem << "\n";
    return profile;
}

int ChooseProgramFile(const fs::path& dir, PageSession& session, const std::optional<std::string>& controllerName,
                      std::optional<fs::path>& outputFile, std::optional<ControllerProfile>& profile,
                      std::optional<TranslatedRun>& translated, std::ostream& err)
{
    profile = ChosenController(dir, session, controllerName, err);
    // The session is still unchanged here; its controller and autorun path are altered further
    // down.
    if (!profile)
        return 2;
    // The Run translates for the controller chosen, as it does for shop.ini's.
    session.shop.controller = profile->name;
    // For a native profile translated is left as the caller passed it, so a value in it is the
    // sign that the run has to translate.
    if (!profile->native) {
        translated = TranslatedRun{};
        if (outputFile)
            translated->target = *outputFile;
    }
    if (outputFile) {
        // The program goes where -o says, as if chosen in the save dialog.
        session.setup.autorunPath.clear();
    } else if (session.setup.autorunPath.empty()) {
        err << "torvelix-cli: AUTORUNPATH is empty in setup.ini: give the program file with -o FILE\n";
        return 2;
    }
    return 0;
}

bool FinishTranslatedRun(const PageSession& session, const ControllerProfile& profile, const TranslatedRun& run,
                         std::ostream& out, std::ostream&)
{
    // An empty target stands for the automatic file, whose path is put together again here; the
    // session must still hold the folder and name the run used.
    const fs::path target =
        run.target.empty() ? fs::path(session.setup.controllerPath) / session.pages.autoOutputName : run.target;
    out << CFormat("Written for %s: %s\n", profile.title.c_str(), target.string().c_str());
    // What the window's status says: the translation proven, no job list.
    out << session.controllerNote << "\n";
    return true;
}

} // namespace torvelix
