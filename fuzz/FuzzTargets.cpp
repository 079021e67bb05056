#include "FuzzTargets.h"

#include "CommandLine.h"
#include "PageCommand.h"
#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "settings/LineFields.h"
#include "settings/Password.h"
#include "settings/SetupFile.h"
#include "settings/ShopFile.h"
#include "settings/StringerFile.h"
#include "stringers/box/BoxConfig.h"
#include "stringers/miterrise/MiterRiseConfig.h"
#include "stringers/open/OpenConfig.h"
#include "stringers/openrise/OpenRiseConfig.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"
#include "util/CText.h"
#include "util/TextFile.h"
#include "support/JobArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace torvelix::fuzz {

namespace fs = std::filesystem;

namespace {

std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void fail(const std::string& what, std::string_view detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    if (!detail.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(std::min<std::size_t>(detail.size(), 4000)), detail.data());
    std::abort();
}

void check(bool condition, const std::string& what, std::string_view detail = {})
{
    if (!condition)
        fail(what, detail);
}

int lineCount(std::string_view text)
{
    int lines = 0;
    ForEachTextLine(text, [&](int, std::string_view) { return ++lines, true; });
    return lines;
}

// A failed read names a line of the text it read, and a successful one names none.
void checkRead(const SettingsRead& read, std::string_view text)
{
    if (read.ok)
        check(read.lineNumber == 0 && read.reason.empty(), "a successful read names no line");
    else
        check(read.lineNumber >= 1 && read.lineNumber <= lineCount(text) && !read.reason.empty(),
              "a failed read names a line of the text and why", read.reason);
}

// A PASSWORD= line of an earlier version is digested with Argon2id on reading: by
// design that costs 64 MB and a good part of a second, so such inputs are passed over.
bool hasPlainPassword(std::string_view text)
{
    bool plain = false;
    ForEachTextLine(text, [&](int, std::string_view raw) {
        const std::string line = CleanSettingsLine(raw);
        if (StartsWithNoCase(line, "PASSWORD=")) {
            const std::string value = line.substr(9);
            plain = !value.empty() && !IsPasswordDigest(value);
        }
        return !plain;
    });
    return plain;
}

} // namespace

namespace {

// A settings text read into fresh settings: a failure names its line, and the file the
// program writes from what was read (at exit) reads back at the next start.
template <typename Settings, typename Parse, typename Format>
void settingsText(std::string_view text, const char* file, Parse parse, Format format)
{
    Settings settings;
    checkRead(parse(text, settings), text);
    const std::string written = format(settings);
    // Most inputs give settings written before: a text that read back once reads back
    // again, so it is read once (the set is emptied now and then to keep it small).
    static std::unordered_set<std::string> readBack;
    if (readBack.contains(written))
        return;
    if (readBack.size() >= 20000)
        readBack.clear();
    readBack.insert(written);
    Settings again;
    const SettingsRead reread = parse(written, again);
    check(reread.ok, std::string("the ") + file + " written reads back: " + reread.reason, written);
}

} // namespace

void SetupText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText(data, size);
    if (hasPlainPassword(text))
        return;
    settingsText<MachineSetup>(text, "setup.ini", ParseSetupText, FormatSetupFile);
}

void StringerText(const std::uint8_t* data, std::size_t size)
{
    settingsText<StringerSettings>(asText(data, size), "stringer.ini", ParseStringerText, FormatStringerFile);
}

void ShopText(const std::uint8_t* data, std::size_t size)
{
    settingsText<ShopSettings>(asText(data, size), "shop.ini", ParseShopText, FormatShopFile);
}

void ControllerText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText(data, size);
    ControllerProfile profile;
    const SettingsRead read = ParseControllerProfile(text, profile);
    check(read.ok || read.lineNumber > 0, "a controller profile's failed read names no line");
    check(profile.decimals >= 3 && profile.decimals <= 6, "a profile's decimals beyond 3 to 6");
    check(profile.safeHeight > 0.0 && profile.safeHeight <= 24.0, "a profile's safe height beyond its range");
    check(profile.maxLineLength == 0 || profile.maxLineLength >= 40, "a profile's line limit below 40");
    check(profile.preamble.size() <= 50 && profile.postamble.size() <= 50, "more framing lines than a profile holds");
    const CheckShop shop;
    for (const std::string& name : BuiltInControllerNames()) {
        std::string problem;
        const std::optional<ControllerProfile> builtIn = FindControllerProfile(name, fs::path(), problem);
        check(builtIn.has_value(), "a built-in controller profile does not read", problem);
        const ReadBack back = ReadTranslatedProgram(text, *builtIn, shop);
        check(back.ok || !back.problem.empty(), "a translated program refused without a reason");
        for (const SweptCut& cut : back.cuts)
            check(std::isfinite(cut.x1) && std::isfinite(cut.y1) && std::isfinite(cut.z1),
                  "a cut read back at a number that is not finite");
        check(std::isfinite(back.runSeconds) && back.runSeconds >= 0.0, "a read-back run time not finite");
    }
}

namespace {

template <typename Parse>
void configText(const std::uint8_t* data, std::size_t size, Parse parse)
{
    PageSession session;
    SetDefaultSettings(session, fs::path("/nonexistent"));
    ConfigRefusals refusals;
    const ConfigRead read = parse(asText(data, size), session, refusals);
    check(read == ConfigRead::Read || read == ConfigRead::NotOurs || read == ConfigRead::NoHeader,
          "a configuration text reads, or is not ours");
}

} // namespace

void OpenConfigText(const std::uint8_t* data, std::size_t size) { configText(data, size, ParseOpenConfigText); }
void BoxConfigText(const std::uint8_t* data, std::size_t size) { configText(data, size, ParseBoxConfigText); }
void MiterRiseConfigText(const std::uint8_t* data, std::size_t size)
{
    configText(data, size, ParseMiterRiseConfigText);
}
void OpenRiseConfigText(const std::uint8_t* data, std::size_t size)
{
    configText(data, size, ParseOpenRiseConfigText);
}

void JobText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText(data, size);
    BatchStore store;
    const JobFileResult read = ParseJobText(text, store);
    check(read.result >= 0 && read.result <= 2, "a job read gives 0, 1 or 2");
    check(read.result != 0 || read.detail.empty() || !read.message.empty(), "a bad line is said so");
    // Every record kept writes a line that reads back as a record, and a layout read
    // from its kept lines gives the records it gives once unpacked.
    int records = 0;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout) {
        if (store.recordCount(layout) == 0)
            continue;
        std::vector<std::string> kept;
        std::vector<int> flags;
        store.forEachRecord(layout, [&](const BatchRecord& record) {
            kept.push_back(FormatJobLineWithLength(record, record.stringerLength) + record.sourceLine +
                           record.topCutName + record.bottomCutName);
            flags.push_back(store.runFlag(layout, static_cast<int>(flags.size())));
            check(flags.back() == record.runFlag, "a kept record's Run Flag is its record's");
        });
        check(static_cast<int>(kept.size()) == store.recordCount(layout), "a layout counts the records it holds");
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const BatchRecord& record = store.layout(layout)[i];
            check(kept[i] == FormatJobLineWithLength(record, record.stringerLength) + record.sourceLine +
                                 record.topCutName + record.bottomCutName,
                  "a kept record reads as the record it was", kept[i]);
        }
        for (const BatchRecord& record : store.layout(layout)) {
            ++records;
            check(record.layout == layout + 1, "a record sits in its own layout");
            const std::string line = FormatJobLineWithLength(record, record.stringerLength);
            if (line.empty())
                continue; // a cut type this program does not cut is written back as read
            BatchRecord again;
            const JobLineParse parse = ParseJobLine(line, again);
            check(parse.result == JobLineResult::Filled, "a written job line reads back: " + parse.problem, line);
        }
    }
    check(records <= kMaxBatchLayouts * kMaxLayoutRecords, "the store keeps its bounds");
}

// --------------------------------------------------------------------------- page run

void CheckProgram(std::string_view program)
{
    int lineNumber = 0;
    ForEachTextLine(program, [&](int number, std::string_view raw) {
        lineNumber = number;
        std::string line(raw);
        // Comments ("[Drills]") are text, not numbers.
        if (const std::size_t open = line.find('['); open != std::string::npos)
            line.resize(open);
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            const char letter = word[0];
            if (std::string_view("XYZUWIJF").find(letter) == std::string_view::npos || word.size() < 2)
                continue;
            const char* digits = word.c_str() + 1;
            char* end = nullptr;
            const double value = std::strtod(digits, &end);
            if (end == digits)
                continue; // "G53ZW": letters, not a number
            check(std::isfinite(value), CFormat("line %d: a number that is not finite", number), raw);
            if (letter != 'F')
                check(std::fabs(value) <= 10000.0, CFormat("line %d: a coordinate beyond 10,000 inches", number), raw);
        }
        return true;
    });
    (void)lineNumber;
}

namespace {

// The example shop, copied once into a folder of its own (in memory where the system
// has a RAM disk): each run reads its settings and writes its program there.
struct PageShop {
    fs::path dir;
    PageShop()
    {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "torvelix-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("cannot create the fuzz shop folder");
        dir = pattern;
        for (const char* name : {"setup.ini", "stringer.ini"})
            fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, dir / name);
        // The program goes where -o says: no job list, no controller folder.
    }
    ~PageShop()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

} // namespace

void PageRun(const std::uint8_t* data, std::size_t size)
{
    static const PageShop shop;
    const std::string text(asText(data, size));
    std::vector<std::string> words = test::SplitArgs(text);
    // The fuzzer chooses the page and the fields; where files go is the harness's, and
    // what the run is (a page's Run, not the version or a help text).
    if (words.empty() || !IsPageCommand(words[0]))
        return;
    std::vector<std::string> args{"--dir", shop.dir.string(), words[0]};
    // Words the command line takes wherever they stand (as an option's value too).
    auto harnessWord = [](const std::string& word) {
        static const std::set<std::string> words = {"-o",   "--preview", "--dxf",    "--pdf",
                                                    "--dir", "--help",   "-h",       "--version"};
        return words.count(word) != 0;
    };
    for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
        if (harnessWord(words[i]) || harnessWord(words[i + 1]))
            continue;
        args.push_back(words[i]);
        args.push_back(words[i + 1]);
    }
    const fs::path program = shop.dir / "stringer.tap";
    std::error_code ignored;
    fs::remove(program, ignored);
    args.push_back("-o");
    args.push_back(program.string());
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(args, out, err);
    check(status >= 0 && status <= 2, "the command line ends with 0, 1 or 2");
    const TextFileRead written = ReadTextFile(program, kMaxJobFileBytes);
    check(status == 0 || !written.ok(), "a refused run writes no program", err.str());
    if (status != 0)
        return;
    check(written.ok(), "a run that succeeds writes its program", err.str());
    CheckProgram(written.text);
}

} // namespace torvelix::fuzz
