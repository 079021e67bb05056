/*
 * Answers the stair command by solving for stairs of a given total rise and judging them by a code
 * profile, and warns about a page's job that fails its verdict. RunStairCommand fills a
 * StairRequest from the options, finds the profile by name among those LoadProfiles gives, and
 * passes both to SolveStair; the candidates are printed as a table or as JSON. Exit status 1
 * stands for shop files that cannot be read, 2 for options, a profile name or a request that
 * cannot be used. WarnJobVerdict works on a page's session instead and is not part of that path.
 */
#include "StairCommand.h"

#include "UsageError.h"

#include "shared/JobVerdict.h"
#include "settings/ShopFile.h"
#include "stair/StairCalculator.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// Throws UsageError rather than returning a default, so it must be called inside RunStairCommand's
// try block.
double inchesOption(const std::string& option, const std::string& text)
{
    const std::optional<double> value = ParseInches(text);
    if (!value)
        throw UsageError{option + " takes inches as 7.375 or 7 3/8, not " + text};
    return *value;
}

// Joins the messages with "; ", leaving the separator out before the first, so findings A and B
// give "A; B". A verdict that passes gives "meets" without a look at its findings.
std::string findingsText(const StairVerdict& verdict)
{
    if (verdict.passes())
        return "meets";
    std::string text;
    for (const StairFinding& finding : verdict.findings)
        text += (text.empty() ? "" : "; ") + finding.message;
    return text;
}

void printTable(const CodeProfile& profile, const StairRequest& request, const StairSolution& solution,
                std::ostream& out)
{
    out << CFormat("Code profile: %s (%s, %s)\n", profile.name.c_str(), profile.title.c_str(), profile.source.c_str());
    out << CFormat("Total rise: %.3f in\n", request.totalRise);
    out << "Lengths in inches, pitch in degrees; ranked stairs meet the profile.\n";
    // These widths must match those of the row format below, or the headings drift away from their
    // columns.
    out << CFormat("%4s %5s %8s %6s %8s %9s %6s %9s %7s  %s\n", "Rank", "Rises", "Rise", "Treads", "Run",
                   "Total run", "Pitch", "Stringer", "2R+T", "Verdict");
    for (const StairCandidate& c : solution.candidates) {
        const StairFigures& f = c.figures;
        // Rank 0 marks a candidate without a rank and shows as a dash here; the JSON keeps the 0.
        const std::string rank = c.rank ? std::to_string(c.rank) : "-";
        out << CFormat("%4s %5d %8.3f %6d %8.3f %9.3f %6.2f %9.3f %7.3f  %s\n", rank.c_str(), f.rises, f.rise,
                       f.treads, f.run, f.totalRun, f.pitchDegrees, f.pitchLength, f.twoRPlusT,
                       findingsText(c.verdict).c_str());
    }
}

void printJson(const CodeProfile& profile, const StairRequest& request, const StairSolution& solution,
               std::ostream& out)
{
    // ordered_json keeps the keys in the order written here, where plain nlohmann::json would sort
    // them by name. Starting from array() makes an empty list print as [] and not as null.
    nlohmann::ordered_json candidates = nlohmann::ordered_json::array();
    for (const StairCandidate& c : solution.candidates) {
        const StairFigures& f = c.figures;
        nlohmann::ordered_json findings = nlohmann::ordered_json::array();
        for (const StairFinding& finding : c.verdict.findings)
            findings.push_back(finding.message);
        candidates.push_back({{"rank", c.rank},
                              {"rises", f.rises},
                              {"rise", f.rise},
                              {"treads", f.treads},
                              {"run", f.run},
                              {"totalRise", f.totalRise},
                              {"totalRun", f.totalRun},
                              {"pitchDegrees", f.pitchDegrees},
                              {"pitchLength", f.pitchLength},
                              {"twoRPlusT", f.twoRPlusT},
                              {"passes", c.verdict.passes()},
                              {"findings", findings}});
    }
    const nlohmann::ordered_json document = {{"profile", profile.name},
                                             {"title", profile.title},
                                             {"source", profile.source},
                                             {"totalRise", request.totalRise},
                                             {"candidates", candidates}};
    out << document.dump(2) << "\n";
}

} // namespace

int RunStairCommand(const fs::path& dir, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    StairRequest request;
    bool totalRiseGiven = false;
    bool json = false;
    std::optional<std::string> profileName;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& option = args[i];
            // Handled ahead of the value check because it takes no value; below that check, a
            // closing --json would be refused as lacking one.
            if (option == "--json") {
                json = true;
                continue;
            }
            if (i + 1 >= args.size())
                throw UsageError{option + " needs a value"};
            const std::string& value = args[++i];
            if (option == "--total-rise") {
                request.totalRise = inchesOption(option, value);
                // A flag of its own tells a missing option from any number given, so the test
                // after the loop does not depend on totalRise's default.
                totalRiseGiven = true;
            } else if (option == "--total-run") {
                request.totalRun = inchesOption(option, value);
            } else if (option == "--rises") {
                request.rises = WholeOption(option, value);
            } else if (option == "--rise") {
                request.targetRise = inchesOption(option, value);
            } else if (option == "--tread") {
                request.targetTread = inchesOption(option, value);
            } else if (option == "--profile") {
                profileName = value;
            } else {
                throw UsageError{"unknown stair option " + option};
            }
        }
        if (!totalRiseGiven)
            throw UsageError{"stair needs --total-rise"};
    } catch (const UsageError& usage) {
        return ReportUsage(err, usage);
    }

    // The shop's default profile, and its own profiles beside the shipped ones.
    ShopSettings shop;
    // Read after the options, so a usage error is reported without touching the shop's files.
    if (const SettingsRead read = ReadShopFile(dir, shop); !read.ok) {
        err << "torvelix-cli: " << (dir / kShopFileName).string() << " line " << read.lineNumber << ": "
            << read.reason << "\n";
        return 1;
    }
    const ProfilesLoad profiles = LoadProfiles(dir);
    if (!profiles.ok) {
        err << "torvelix-cli: " << profiles.message << "\n";
        return 1;
    }
    // --profile wins over the shop's own choice. The name is looked up either way, so a
    // codeProfile in the shop file that matches no profile also ends with status 2.
    const std::string name = profileName.value_or(shop.codeProfile);
    const CodeProfile* profile = FindProfile(profiles.table, name);
    if (!profile) {
        std::string known;
        for (const CodeProfile& each : profiles.table)
            known += (known.empty() ? "" : ", ") + each.name;
        err << "torvelix-cli: no code profile " << name << " (profiles: " << known << ")\n";
        return 2;
    }

    const StairSolution solution = SolveStair(request, *profile);
    // A problem text means the request was not solved, so it is tested before the candidates are
    // printed.
    if (!solution.problem.empty()) {
        err << "torvelix-cli: " << solution.problem << "\n";
        return 2;
    }
    if (json)
        printJson(*profile, request, solution, out);
    else
        printTable(*profile, request, solution, out);
    return 0;
}

// Warns without stopping anything: it returns nothing, and a verdict other than Fails is passed
// over in silence. A failed profile load is said first, because the verdict that follows then
// rests on the shipped profiles.
void WarnJobVerdict(PageSession& session, int pageIndex, const StairJob& job, std::ostream& err)
{
    const ProfilesLoad& profiles = SessionProfiles(session);
    if (!profiles.ok)
        err << "warning: " << profiles.message << " (the shipped code profiles are used)\n";
    const JobVerdict verdict = PageJobVerdict(session, pageIndex, job);
    if (verdict.state == JobVerdict::State::Fails)
        err << "warning: " << verdict.text << "\n";
}

} // namespace torvelix
