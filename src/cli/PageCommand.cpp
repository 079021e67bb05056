#include "PageCommand.h"

#include "CheckCommand.h"
#include "CliOperator.h"
#include "CommandLine.h"
#include "DrawingExport.h"
#include "ShopAccess.h"
#include "StairCommand.h"
#include "TranslateCommand.h"
#include "Session.h"
#include "pages/FieldChecks.h"
#include "pages/PageDrawing.h"
#include "SettingsCommand.h"
#include "settings/SettingsLifecycle.h"
#include "translate/ControllerProfile.h"
#include "stringers/box/BoxPageController.h"
#include "stringers/miterrise/MiterRisePageController.h"
#include "stringers/open/OpenPageController.h"
#include "stringers/openrise/OpenRisePageController.h"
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

// How one job option reaches its field: a list entry chosen by its word (or by its
// number for the material and fixture lists), or an edit's text.
struct OptionTarget {
    FieldId field;
    enum class How { Word, Index, Edit, Quiet } how;
};

using OptionMap = std::map<std::string, OptionTarget>;

// A page the command line drives: how to make its controller, the options of its own
// fields, and where --y-position goes (pages that shift the stringer along the table).
struct PageCommandSpec {
    std::function<std::unique_ptr<StairPageController>(Session&, Operator&)> make;
    OptionMap ownOptions;
    std::vector<float> PageJobs::*fixtureY = nullptr;
    // Options entered before all others, whatever their place on the command line: a
    // list whose choice refills fields of the page (the Box page's bottom cut "OPEN"
    // puts the remembered amounts into their fields).
    std::vector<std::string> firstOptions = {};
};

const std::map<std::string, PageCommandSpec>& PageCommands()
{
    static const std::map<std::string, PageCommandSpec> commands = {
        {"open",
         {[](Session& s, Operator& op) { return std::make_unique<COpenPageController>(s, op); }, {}, nullptr}},
        {"box",
         {[](Session& s, Operator& op) { return std::make_unique<CBoxPageController>(s, op); },
          {{"--riser", {FieldId::RiserMaterial, OptionTarget::How::Word}},
           {"--offset-amount", {FieldId::OffsetAmount, OptionTarget::How::Edit}},
           {"--shim-amount", {FieldId::ShimAmount, OptionTarget::How::Edit}}},
          &PageJobs::boxFixtureY,
          {"--bottom-cut"}}},
        {"miterrise",
         {[](Session& s, Operator& op) { return std::make_unique<CMiterRisePageController>(s, op); },
          {{"--top-width", {FieldId::FixedTopWidth, OptionTarget::How::Edit}}},
          &PageJobs::miterFixtureY}},
        {"openrise",
         {[](Session& s, Operator& op) { return std::make_unique<COpenRisePageController>(s, op); },
          {{"--lander", {FieldId::Lander, OptionTarget::How::Word}}},
          nullptr}},
    };
    return commands;
}

const OptionMap& CommonOptions()
{
    using How = OptionTarget::How;
    static const std::map<std::string, OptionTarget> options = {
        {"--type", {FieldId::StringerType, How::Word}},
        {"--material", {FieldId::Material, How::Index}},
        {"--fixture", {FieldId::Fixture, How::Index}},
        {"--rises", {FieldId::Rises, How::Edit}},
        {"--rise", {FieldId::RiseHeight, How::Edit}},
        {"--run", {FieldId::RoughCut, How::Edit}},
        {"--top-cut", {FieldId::TopCut, How::Word}},
        {"--bottom-cut", {FieldId::BottomCut, How::Word}},
        {"--top-allowance", {FieldId::TopAllowance, How::Edit}},
        {"--bottom-allowance", {FieldId::BottomAllowance, How::Edit}},
        {"--top-extra", {FieldId::TopExtra, How::Edit}},
        {"--bottom-extra", {FieldId::BottomExtra, How::Edit}},
        // Leaving the stringers field starts no recompute.
        {"--stringers", {FieldId::StringersToCut, How::Quiet}},
    };
    return options;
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

void enterOption(StairPageController& page, const std::string& command, const OptionMap& ownOptions,
                 const std::string& option, const std::string& value)
{
    auto found = ownOptions.find(option);
    if (found == ownOptions.end()) {
        found = CommonOptions().find(option);
        if (found == CommonOptions().end())
            throw UsageError{UnknownOptionProblem(command, option)};
    }
    const OptionTarget target = found->second;
    if (target.how == OptionTarget::How::Edit || target.how == OptionTarget::How::Quiet)
        checkOptionRange(page, target.field, value);
    PageFields& fields = page.fields();
    switch (target.how) {
    case OptionTarget::How::Word: {
        const std::vector<std::string>& items = fields[target.field].items;
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == upperCase(value))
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
    case OptionTarget::How::Index: {
        char* end = nullptr;
        const long index = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0')
            throw UsageError{option + " takes a list number (0 is the first entry), not " + value};
        // A number that names no entry leaves the list without a selection, as in the window.
        fields.select(target.field, index > 1000 ? -1 : static_cast<int>(index));
        page.listChanged(target.field);
        break;
    }
    case OptionTarget::How::Edit:
        fields.setText(target.field, value);
        page.editLeft(target.field);
        break;
    case OptionTarget::How::Quiet:
        fields.setText(target.field, value);
        break;
    }
}

} // namespace

bool IsPageCommand(const std::string& command)
{
    return PageCommands().count(command) != 0;
}

int RunPageCommand(const fs::path& dir, const std::string& command, const std::vector<std::string>& options,
                   std::ostream& out, std::ostream& err, bool force)
{
    const PageCommandSpec& spec = PageCommands().at(command);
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
        else if (options[i] == "--y-position" && spec.fixtureY)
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

    Session session;
    if (!ReadShopSettings(session, dir, err))
        return 1;
    if (settingsRequest.any() && reportFile) {
        // The report shows one board position: a two-setting stringer's would mislead.
        err << "torvelix-cli: --setting and --settings make no report: leave out --report\n";
        return 2;
    }
    settingsRequest.drawings = &drawings;
    // Another controller's program: the page writes its own beside it, then it is translated.
    std::optional<ControllerProfile> profile;
    std::optional<TranslatedRun> translated;
    // The shop's one writer at a time: a setting written without -o writes the
    // controller's program and job list.
    const bool settingWritesShop = settingsRequest.any() && !settingsRequest.planOnly && !outputFile;
    if (settingsRequest.any()) {
        if (const int code = PrepareTwoSettings(dir, session, controllerName, outputFile, settingsRequest, err))
            return code;
        force = true;
    } else if (const int code = ChooseProgramFile(dir, session, controllerName, outputFile, profile, translated, err)) {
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
            enterOption(page, command, spec.ownOptions, option, value);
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
                FixtureYPosition(session.pages.*spec.fixtureY, session.stringer, fixture) = toFloat(y);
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
    // The program's name: the controller's file is named by the Run (stringer.tap, or
    // stringer2.tap while that one is busy), so it is asked for after it.
    auto programPath = [&]() -> fs::path {
        return translated ? translated->target
               : outputFile ? *outputFile
                            : fs::path(session.setup.controllerPath) / session.pages.autoOutputName;
    };
    if (!page.run()) {
        if (op.checkRefused() && session.check) {
            out << cformat("Material Length Required: %.3f\n", static_cast<double>(session.writer.maxY));
            PrintCheckRefusal(out, err, *session.check);
            // The report says why nothing was written.
            if (reportFile)
                WriteReport(*reportFile, session, programPath().string(), err);
        }
        return 1;
    }
    out << cformat("Material Length Required: %.3f\n", static_cast<double>(session.writer.maxY));
    if (!PrintWrittenCheck(out, err, session, reportFile, programPath().string()))
        return 1;
    if (translated && !FinishTranslatedRun(session, *profile, *translated, out, err))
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
