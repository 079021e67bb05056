#include "PageCommand.h"

#include "CheckCommand.h"
#include "CliOperator.h"
#include "CommandLine.h"
#include "DrawingExport.h"
#include "RunProgram.h"
#include "ShopAccess.h"
#include "StairCommand.h"
#include "TranslateCommand.h"
#include "shared/PageSession.h"
#include "shared/FieldChecks.h"
#include "shared/PageDrawing.h"
#include "SettingsCommand.h"
#include "settings/SettingsLifecycle.h"
#include "translate/ControllerProfile.h"
#include "pages/BoxPageController.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRisePageController.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

struct UsageError {
    std::string text;
};

// A job option: the field it enters, and how.
struct OptionTarget {
    FieldId field;
    OptionEntry how;
};

using OptionMap = std::map<std::string, OptionTarget>;

// A page the command line drives: how to make its controller and where --y-position goes
// (pages that shift the stringer along the table); the options come from the page's
// description.
struct PageCommandSpec {
    std::function<std::unique_ptr<StairPageController>(PageSession&, Operator&)> make;
    std::vector<float> PageJobs::*fixtureY = nullptr;
    // Options entered before all others, whatever their place on the command line: a
    // list whose choice refills fields of the page (the Box page's bottom cut "OPEN"
    // puts the remembered amounts into their fields).
    std::vector<std::string> firstOptions = {};
};

const std::map<std::string, PageCommandSpec>& PageCommands()
{
    static const std::map<std::string, PageCommandSpec> commands = {
        {"open", {[](PageSession& s, Operator& op) { return std::make_unique<OpenPageController>(s, op); }}},
        {"box",
         {[](PageSession& s, Operator& op) { return std::make_unique<BoxPageController>(s, op); },
          &PageJobs::boxFixtureY,
          {"--bottom-cut"}}},
        {"miterrise",
         {[](PageSession& s, Operator& op) { return std::make_unique<MiterRisePageController>(s, op); },
          &PageJobs::miterFixtureY}},
        {"openrise", {[](PageSession& s, Operator& op) { return std::make_unique<OpenRisePageController>(s, op); }}},
    };
    return commands;
}

const PageDescription* PageOf(const std::string& command)
{
    for (PageIndex page : StringerPages())
        if (command == DescribePage(page).command)
            return &DescribePage(page);
    return nullptr;
}

// The options every page takes (a field the page does not have is entered all the
// same, and reaches nothing), then the page's own.
OptionMap PageOptions(const PageDescription& page)
{
    OptionMap options;
    auto add = [&options](FieldId id) {
        const FieldDescription& field = DescribeField(id);
        if (field.option)
            options.emplace(field.option, OptionTarget{id, field.entry});
    };
    for (FieldId id : JobOptionFields())
        add(id);
    for (const PageRowDescription& row : page.rows)
        add(row.id);
    return options;
}

// The value an option takes, as its usage shows it.
std::string OptionValueWord(const FieldDescription& field)
{
    switch (field.entry) {
    case OptionEntry::Word: {
        if (field.items.empty())
            return "NAME"; // each page has its own entries
        std::string words;
        for (const std::string& item : field.items)
            words += (words.empty() ? "" : "|") + item;
        return words;
    }
    case OptionEntry::Index: return "N";
    default: return field.kind == FieldKind::Count ? "N" : "X";
    }
}

// "caption" then the words, wrapped to lines of at most 90 characters under the caption.
std::string WrappedOptions(const std::string& caption, const std::vector<std::string>& words)
{
    constexpr size_t kWidth = 90;
    const std::string indent(13, ' ');
    std::string text;
    std::string line = caption + std::string(indent.size() - std::min(indent.size() - 1, caption.size()), ' ');
    bool first = true;
    for (const std::string& word : words) {
        if (!first && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = indent;
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
    }
    return text + line + "\n";
}

// A refused value: its message is printed and the command ends with status 1.
struct ValueRefused {
    std::string text;
};

// The page refuses the numbers it reads, each with its own message; the command line
// also refuses, before they reach a field, the numbers that a page would take quietly or
// not read at all (a count of stringers below 0, an extra on a page without one): not
// finite, beyond the field's largest value, above 0 but short of its smallest. Text that
// is no number is left to the page and its message.
void checkOptionRange(const StairPageController& page, FieldId field, const std::string& value)
{
    const std::optional<Limit> limit = FieldLimit(field);
    if (!limit || value.empty())
        return;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (*end != '\0')
        return;
    const ValueRange& range = RangeOf(*limit);
    const bool refused = !std::isfinite(number) || number > range.max || (number > 0.0 && number < range.min)
        || (field == FieldId::StringersToCut && number < range.min);
    if (refused)
        throw ValueRefused{OutOfRangeMessage(page.fieldLabel(field), *limit)};
}

void enterOption(StairPageController& page, const std::string& command, const OptionMap& options,
                 const std::string& option, const std::string& value)
{
    const auto found = options.find(option);
    if (found == options.end())
        throw UsageError{UnknownOptionProblem(command, option)};
    const OptionTarget target = found->second;
    if (target.how == OptionEntry::Edit || target.how == OptionEntry::Quiet)
        checkOptionRange(page, target.field, value);
    PageFields& fields = page.fields();
    switch (target.how) {
    case OptionEntry::Word: {
        const std::vector<std::string>& items = fields[target.field].items;
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == UpperCase(value))
                index = static_cast<int>(i);
        if (index < 0) {
            std::string known;
            for (const std::string& item : items)
                known += (known.empty() ? "" : ", ") + item;
            throw UsageError{option + " takes one of " + known + ", not " + value};
        }
        fields.select(target.field, index);
        page.listChanged(target.field);
        break;
    }
    case OptionEntry::Index: {
        char* end = nullptr;
        const long index = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0')
            throw UsageError{option + " takes a list number (0 is the first entry), not " + value};
        // A number that names no entry leaves the list without a selection, as in the window.
        fields.select(target.field, index > 1000 ? -1 : static_cast<int>(index));
        page.listChanged(target.field);
        break;
    }
    case OptionEntry::Edit:
        fields.setText(target.field, value);
        page.editLeft(target.field);
        break;
    case OptionEntry::Quiet:
        fields.setText(target.field, value);
        break;
    case OptionEntry::None:
        break;
    }
}

} // namespace

bool IsPageCommand(const std::string& command)
{
    return PageCommands().count(command) != 0;
}

std::map<std::string, FieldId> PageOptionFields(const std::string& command)
{
    std::map<std::string, FieldId> fields;
    if (const PageDescription* page = PageOf(command))
        for (const auto& [option, target] : PageOptions(*page))
            fields.emplace(option, target.field);
    return fields;
}

std::string PageOptionsUsage()
{
    std::vector<std::string> common;
    for (FieldId id : JobOptionFields()) {
        const FieldDescription& field = DescribeField(id);
        common.push_back(std::string(field.option) + " " + OptionValueWord(field));
    }
    std::string usage = WrappedOptions("job options:", common);
    for (PageIndex index : StringerPages()) {
        const PageDescription& page = DescribePage(index);
        std::vector<std::string> own;
        for (const PageRowDescription& row : page.rows) {
            const FieldDescription& field = DescribeField(row.id);
            const bool shared =
                std::find(JobOptionFields().begin(), JobOptionFields().end(), row.id) != JobOptionFields().end();
            if (field.option && !shared)
                own.push_back(std::string(field.option) + " " + OptionValueWord(field));
        }
        if (page.yPosition)
            own.push_back("--y-position X");
        if (!own.empty())
            usage += WrappedOptions(std::string(page.command) + ":", own);
    }
    return usage;
}

int RunPageCommand(const fs::path& dir, const std::string& command, const std::vector<std::string>& options,
                   std::ostream& out, std::ostream& err, bool force)
{
    const PageCommandSpec& spec = PageCommands().at(command);
    const PageDescription& description = *PageOf(command);
    const OptionMap pageOptions = PageOptions(description);
    std::optional<fs::path> outputFile;
    std::optional<fs::path> reportFile;
    DrawingOutputs drawings;
    std::optional<std::string> yPosition;
    std::optional<std::string> controllerName;
    std::vector<std::pair<std::string, std::string>> jobOptions;
    TwoSettingsRequest settingsRequest;
    std::vector<std::string> paired;
    for (const std::string& option : options)
        if (option == "--settings")
            settingsRequest.planOnly = true;
        else
            paired.push_back(option);
    for (size_t i = 0; i < paired.size(); i += 2) {
        const std::vector<std::string>& options = paired;
        if (i + 1 >= options.size()) {
            err << "torvelix-cli: " << options[i] << " needs a value\n";
            return 2;
        }
        if (options[i] == "-o")
            outputFile = options[i + 1];
        else if (options[i] == "--controller")
            controllerName = options[i + 1];
        else if (options[i] == "--report")
            reportFile = options[i + 1];
        else if (drawings.take(options[i], options[i + 1]))
            continue;
        else if (options[i] == "--y-position" && description.yPosition)
            yPosition = options[i + 1];
        else if (options[i] == "--setting") {
            if (options[i + 1] != "1" && options[i + 1] != "2") {
                err << "torvelix-cli: --setting takes 1 or 2, not " << options[i + 1] << "\n";
                return 2;
            }
            settingsRequest.setting = options[i + 1][0] - '0';
        }
        else
            jobOptions.emplace_back(options[i], options[i + 1]);
    }

    PageSession session;
    if (!ReadShopSettings(session, dir, err))
        return 1;
    if (settingsRequest.any() && reportFile) {
        // The report shows one board position: a two-setting stringer's would mislead.
        err << "torvelix-cli: --setting and --settings make no report: leave out --report\n";
        return 2;
    }
    settingsRequest.drawings = &drawings;
    // Another controller's program: the page writes its own beside it, then it is translated.
    RunProgram program;
    // The shop's one writer at a time: a setting written without -o writes the
    // controller's program and job list.
    const bool settingWritesShop = settingsRequest.any() && !settingsRequest.planOnly && !outputFile;
    if (settingsRequest.any()) {
        if (const int code = PrepareTwoSettings(dir, session, controllerName, outputFile, settingsRequest, err))
            return code;
        force = true;
    } else if (const int code = program.choose(dir, session, controllerName, outputFile, err)) {
        return code;
    }
    // The preview is the run's own (drawings, the check): nothing else reads it.
    session.recorder.keepInMemory();

    CliOperator op(err, outputFile);
    op.setForce(force);
    const std::unique_ptr<StairPageController> controller = spec.make(session, op);
    StairPageController& page = *controller;
    // Each option is checked as it is entered (a bad field's message is printed then),
    // but the page generates only for the Run: once for the file, which is the program
    // checked, and once for the preview.
    page.holdPreview(true);
    page.activate();
    std::stable_partition(jobOptions.begin(), jobOptions.end(), [&spec](const auto& option) {
        return std::find(spec.firstOptions.begin(), spec.firstOptions.end(), option.first) != spec.firstOptions.end();
    });
    try {
        for (const auto& [option, value] : jobOptions)
            enterOption(page, command, pageOptions, option, value);
        if (yPosition) {
            // The selected fixture's start along the table, then the page's recompute.
            // Inches as the pages read them: "12.5", "12 1/2".
            // A number that is not inches (inf, 1e308) is refused for its range; text that
            // is no number at all is a usage error.
            const std::optional<double> read = ParseInches(*yPosition);
            char* end = nullptr;
            const double y = read ? *read : std::strtod(yPosition->c_str(), &end);
            if (!read && (yPosition->empty() || *end != '\0'))
                throw UsageError{"--y-position takes a number, not " + *yPosition};
            if (!InRange(Limit::TablePosition, y))
                throw ValueRefused{OutOfRangeMessage("Y Position", Limit::TablePosition)};
            const int fixture = page.job().fixture;
            if (fixture >= 0 && static_cast<size_t>(fixture) < session.stringer.fixtures.size()) {
                FixtureYPosition(session.pages.*spec.fixtureY, session.stringer, fixture) = ToFloat(y);
                page.ReadLengths();
            }
        }
    } catch (const UsageError& usage) {
        err << "torvelix-cli: " << usage.text << "\n";
        return 2;
    } catch (const ValueRefused& refused) {
        err << refused.text << "\n";
        return 1;
    }
    page.holdPreview(false);
    // A field the page refused while the options were entered (it reset the field to 0
    // with its message) refuses the job: the command line does not cut with the 0.
    if (op.messages() > 0)
        return 1;
    // The drawings are made from the preview, which the Box and Miter Rise pages' Run
    // keeps (or adds to) as the last recompute drew it: with drawings asked for, the page
    // recomputes once with every option entered, as the window has done before its Run.
    // A report needs the boards the preview outlines, as the drawings do.
    if (drawings.any() || reportFile)
        page.ReadLengths();
    // Without -o the Run writes the controller's program and job list: the shop's one
    // writer at a time.
    ShopLock lock;
    if ((settingWritesShop || (!settingsRequest.any() && !outputFile)) && !TakeShop(dir, lock, err))
        return 1;
    if (settingsRequest.any())
        return RunInTwoSettings(session, page, op, settingsRequest, out, err);
    auto programPath = [&] { return program.path(session, outputFile); };
    if (!page.run()) {
        if (op.checkRefused() && session.check) {
            out << CFormat("Material Length Required: %.3f\n", static_cast<double>(session.writer.maxY));
            PrintCheckRefusal(out, err, *session.check);
            // The report says why nothing was written.
            if (reportFile)
                WriteReport(*reportFile, session, programPath().string(), err);
        }
        return 1;
    }
    out << CFormat("Material Length Required: %.3f\n", static_cast<double>(session.writer.maxY));
    if (!PrintWrittenCheck(out, err, session, reportFile, programPath().string()))
        return 1;
    if (!program.finish(session, out, err))
        return 1;
    // The code profile's verdict is advice: the program is written all the same.
    WarnJobVerdict(session, page.pageIndex(), page.job(), err);
    if (drawings.any()) {
        if (!WriteDrawingOutputs(PageDrawingSheet(page, programPath().string()), drawings, err))
            return 1;
    }
    return 0;
}

} // namespace torvelix
