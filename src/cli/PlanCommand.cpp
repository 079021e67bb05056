/*
 * Turns the plan command's words into a board plan and its output files. RunPlanCommand parses the
 * options, loads the shop settings and the job file, and hands them to PlanJobBoards; a plan that
 * is offered is then written as a planned job file, and the optional pull list, cut list and PDF
 * are made from one CutSheet of it. Settings must be read before planning, because the fixture
 * default comes from them. Results go to out as text or JSON while problems go to err, so JSON on
 * out stays parseable.
 */
#include "PlanCommand.h"

#include "CommandLine.h"
#include "ShopAccess.h"
#include "UsageError.h"
#include "shared/PageSession.h"
#include "batch/BoardPlan.h"
#include "batch/CutList.h"
#include "shared/JobList.h"
#include "settings/SettingsLifecycle.h"
#include "util/CText.h"
#include "util/TextFile.h"

#ifdef TORVELIX_WITH_PDF
#include "CutSheetPainter.h"
#endif

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// "10,12,14,16": board lengths in feet, each 1 to 60.
std::vector<float> readBoards(const std::string& text)
{
    std::vector<float> feet;
    size_t start = 0;
    // Runs while start <= size, so an empty word after a trailing comma is still seen. With
    // "10,12" the passes take characters 0-2 and 3-5, then start becomes 6 and the loop ends;
    // "10," and an empty text both end in an empty word, which is refused.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = text.substr(start, comma - start);
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // *end catches trailing text such as 12ft, and the range test is negated so that NaN, for
        // which both comparisons are false, is refused too.
        if (word.empty() || *end != '\0' || !(value >= 1.0 && value <= 60.0))
            throw UsageError{"--boards takes lengths in feet from 1 to 60 separated by commas, not " + text};
        feet.push_back(static_cast<float>(value));
        start = comma + 1;
    }
    return feet;
}

// Lengths as the job file writes them, to the thousandth (not a float's last digits).
double thousandths(double value) { return std::round(value * 1000.0) / 1000.0; }

nlohmann::json planJson(const BoardPlan& plan, const fs::path& written)
{
    nlohmann::json layouts = nlohmann::json::array();
    for (const PlanLayout& layout : plan.layouts) {
        nlohmann::json stringers = nlohmann::json::array();
        for (const BatchRecord& record : layout.records)
            stringers.push_back({{"job", record.job},
                                 {"customer", record.customer},
                                 {"type", StringerTypeName(record.stringerType)},
                                 {"length", thousandths(record.stringerLength)},
                                 {"lengthText", FeetInchesSixteenths(record.stringerLength)},
                                 {"space", thousandths(record.additionalSpace)}});
        layouts.push_back({{"layout", layout.layout},
                           {"kept", layout.kept},
                           {"material", layout.material},
                           {"boardFeet", layout.feet},
                           {"boards", layout.boards},
                           {"length", thousandths(layout.length)},
                           {"waste", thousandths(layout.waste)},
                           {"wastePercent", layout.wastePercent()},
                           {"stringers", stringers}});
    }
    nlohmann::json pull = nlohmann::json::array();
    for (const PlanTotal& total : plan.totals())
        pull.push_back({{"material", total.material}, {"boardFeet", total.feet}, {"boards", total.boards}});
    // Plain nlohmann::json sorts its keys by name, so the order here does not set the order
    // printed.
    nlohmann::json json{{"offered", plan.offered()},
                        {"refused", plan.refused},
                        {"faults", plan.faults},
                        {"layouts", layouts},
                        {"pull", pull},
                        {"feet", plan.feet},
                        {"boards", plan.boards},
                        {"priced", plan.priced},
                        {"cost", plan.cost},
                        {"wastePercent", plan.wastePercent()},
                        {"bound", plan.bound},
                        {"gapPercent", plan.gapPercent()},
                        {"optimal", plan.optimal}};
    // written is empty when the plan was not offered, and the key is then left out rather than
    // given as an empty text.
    if (!written.empty())
        json["written"] = written.string();
    return json;
}

} // namespace

int RunPlanCommand(const fs::path& dir, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<fs::path> jobFile;
    std::optional<fs::path> planned;
    std::optional<fs::path> pullList;
    std::optional<fs::path> cutList;
    std::optional<fs::path> pdf;
    std::optional<int> fixture;
    BoardPlanOptions options;
    bool json = false;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& word = args[i];
            // Steps i onto the option's value, so the loop does not read it again as a word of its
            // own. word still refers to the option, which lets the message name it.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size())
                    throw UsageError{word + " needs a value"};
                return args[++i];
            };
            if (word == "--json") {
                json = true;
            } else if (word == "--boards") {
                options.boardFeet = readBoards(value());
            } else if (word == "--fixture") {
                fixture = WholeOption("--fixture", value(), 100);
            } else if (word == "-o") {
                planned = value();
            } else if (word == "--pull-list") {
                pullList = value();
            } else if (word == "--cut-list") {
                cutList = value();
            } else if (word == "--pdf") {
                pdf = value();
            } else if (word.rfind("-", 0) == 0) {
                // Tested after the known options, so what reaches here is a dash word that none of
                // them matched; a job file name therefore cannot begin with a dash.
                throw UsageError{UnknownOptionProblem("plan", word)};
            } else if (!jobFile) {
                jobFile = word;
            } else {
                throw UsageError{"plan takes one job file"};
            }
        }
        if (!jobFile)
            throw UsageError{"plan needs a job file"};
    } catch (const UsageError& usage) {
        return ReportUsage(err, usage);
    }

    PageSession session;
    if (!ReadShopSettings(session, dir, err))
        return 1;
    session.recorder.keepInMemory();

    BatchStore store;
    const JobFileResult read = ReadJobFile(*jobFile, store);
    // True here can still come with refused records, since only an unread file makes it false;
    // hence the second test below.
    if (!ReportJobFileRead(read, err))
        return 1;
    // A record left out for a value beyond its range would be lost from the plan.
    if (!read.refused.empty())
        return 1;
    // The option wins by being present, whatever its value; otherwise the box page's fixture from
    // the settings just read is used.
    options.fixture = fixture ? *fixture : session.pages.box.fixture;
    const BoardPlan plan = PlanJobBoards(session, store, options);

    fs::path written;
    bool ok = plan.offered();
    if (ok) {
        written = planned ? *planned : PlannedFilePath(*jobFile);
        // Written first, and a failure ends the run before any list is made. Later failures just
        // clear ok, so the remaining files are still tried and the report is still printed; exit
        // status 1 can thus come with the planned job file on disk.
        if (!WritePlannedJobFile(written, store, plan)) {
            err << CannotWriteMessage(written) << "\n";
            return 1;
        }
        const CutSheet sheet = CutSheetOf(plan, written.filename().string());
        if (pullList && !WriteFileAtomically(*pullList, PullListCsv(sheet))) {
            err << CannotWriteMessage(*pullList) << "\n";
            ok = false;
        }
        if (cutList && !WriteFileAtomically(*cutList, CutListCsv(sheet))) {
            err << CannotWriteMessage(*cutList) << "\n";
            ok = false;
        }
        if (pdf) {
#ifdef TORVELIX_WITH_PDF
            const QString problem = WriteCutSheetPdf(sheet, *pdf);
            if (!problem.isEmpty()) {
                err << "torvelix-cli: cannot write " << pdf->string() << ": " << problem.toStdString() << "\n";
                ok = false;
            }
#else
            err << "torvelix-cli: cannot write " << pdf->string()
                << ": this command line was built without Qt, which writes PDF\n";
            ok = false;
#endif
        }
    }
    for (const std::string& refused : plan.refused)
        err << refused << "\n";
    for (const std::string& fault : plan.faults)
        err << fault << "\n";
    // JSON is printed for a plan that was not offered as well, with offered false and the refusals
    // and faults in it; a reader must look at offered or at the exit status.
    if (json) {
        out << planJson(plan, written).dump(2) << "\n";
    } else if (plan.offered()) {
        out << FormatPlanReport(plan);
        out << "Planned job file written: " << written.string() << "\n";
    } else {
        err << "The plan is not offered: nothing was written.\n";
    }
    return ok ? 0 : 1;
}

} // namespace torvelix
