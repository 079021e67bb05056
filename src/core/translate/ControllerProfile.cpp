/*
 * Turns KEY=value controller settings into a ControllerProfile and finds the profile that belongs
 * to a controller name. ParseControllerProfile hands each line to applyLine, which writes a good
 * value straight into the profile, or leaves the field alone and adds a reason to the refusal
 * text. FindControllerProfile parses the shop's controller.ini first and turns to the built-in
 * texts only when that file is absent or names another controller. Both sources go through the
 * same parser, so one set of keys and ranges holds for both.
 */
#include "translate/ControllerProfile.h"

#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace torvelix {

// An empty result means there is no built-in profile of that name; FindControllerProfile relies on
// this to report an unknown controller.
std::string_view BuiltInControllerText(std::string_view name); // generated from controllers/

namespace {

// A profile's numbers: within these, or the value is refused and the default stands.
constexpr int kMaxDecimals = 6;
// The refusal sentences in applyLine spell these limits out as plain text, so changing a limit
// means changing its sentence too.
constexpr int kMaxLineNumberStep = 1000;
constexpr int kMaxSpindleSpeed = 100000;
constexpr double kMaxSafeHeight = 24.0;
constexpr size_t kMaxLine = 1000;
constexpr size_t kMaxFramingLines = 50;

// Adds to the reasons already collected, parted by "; ", so an earlier one is not lost.
void refuse(std::string& refusal, const char* reason)
{
    if (!refusal.empty())
        refusal += "; ";
    refusal += reason;
}

// Any other word counts as no and is not refused: NATIVE=ON leaves native false.
bool yes(const std::string& value) { return value == "YES" || value == "1" || value == "TRUE"; }

// A whole number of value within [low, high], or nothing.
std::optional<long> wholeNumber(const std::string& value, long low, long high)
{
    const double v = CStrtod(value.c_str());
    // The range is tested before the cast below, because converting a double that does not fit a
    // long is undefined. A fraction fails the floor test: 3.5 against 3.
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(low) || v > static_cast<double>(high))
        return std::nullopt;
    return static_cast<long>(v);
}

// The whole number of value within [low, high] into target; refused with reason otherwise.
void TakeWhole(const std::string& value, long low, long high, int& target, std::string& refusal, const char* reason)
{
    // On refusal target is not touched, so it keeps the value it had before this line.
    if (const std::optional<long> n = wholeNumber(value, low, high))
        target = static_cast<int>(*n);
    else
        refuse(refusal, reason);
}

// The choice value names into target; refused with reason for a name none of them has.
template <typename Choice>
void TakeChoice(const std::string& value, std::initializer_list<std::pair<std::string_view, Choice>> choices,
                Choice& target, std::string& refusal, const char* reason)
{
    // The match is exact, so a choice's name must be listed in the same letter case that value
    // arrives in.
    for (const auto& [name, choice] : choices) {
        if (value == name) {
            target = choice;
            return;
        }
    }
    refuse(refusal, reason);
}

// Returns false only for a key it does not know. A known key with a bad value still returns true
// and reports through refusal, so the read can go on to later lines.
bool applyLine(std::string_view raw, ControllerProfile& p, std::string& refusal)
{
    const std::string text = CleanSettingsLine(raw);
    // Holds the text that must keep its spelling, such as titles, extensions and framing lines;
    // keys and choices are matched on text instead.
    const std::string original = CleanSettingsLine(raw, true);
    // The position found in text also cuts original, so both cleanings must keep characters at the
    // same places. Without an equals sign, npos + 1 wraps to 0, value becomes the whole line, no
    // key matches and the line ends as unknown.
    const size_t equals = text.find('=');
    std::string value = text.substr(equals + 1);
    TrimBlanks(value);
    std::string kept = original.substr(equals + 1);
    TrimBlanks(kept);
    auto is = [&text](std::string_view key) { return std::string_view(text).starts_with(key); };

    if (is("NAME=")) {
        // Stored in lower case because FindControllerProfile compares it exactly with the name
        // asked for.
        p.name = LowerCase(kept);
    } else if (is("TITLE=")) {
        p.title = kept;
    } else if (is("NATIVE=")) {
        p.native = yes(value);
    } else if (is("EXTENSION=")) {
        // The size counts the dot: ".ngc" is 4 and passes, a lone "." is refused. Slashes and
        // blanks are barred so the extension cannot bring in a folder.
        if (kept.size() < 2 || kept.size() > 8 || kept[0] != '.' || kept.find_first_of("/\\ ") != std::string::npos)
            refuse(refusal, "EXTENSION must be a dot and a few letters (.ngc)");
        else
            p.extension = kept;
    } else if (is("UNITS=")) {
        TakeChoice(value, {{"MM", true}, {"INCH", false}}, p.millimetres, refusal, "UNITS must be INCH or MM");
    } else if (is("DECIMALS=")) {
        TakeWhole(value, 3, kMaxDecimals, p.decimals, refusal, "DECIMALS must be between 3 and 6");
    } else if (is("LINENUMBERS=")) {
        TakeWhole(value, 0, kMaxLineNumberStep, p.lineNumberStep, refusal, "LINENUMBERS must be between 0 and 1000");
    } else if (is("COMMENTS=")) {
        TakeChoice(value, {{"PAREN", CommentStyle::Paren}, {"SEMICOLON", CommentStyle::Semicolon}}, p.comments,
                   refusal, "COMMENTS must be PAREN or SEMICOLON");
    } else if (is("MAXLINE=")) {
        // Two tests, since the allowed values have a gap: 0 means no limit and 40 to 1000 are
        // lengths, while 20 passes wholeNumber but is refused here.
        if (auto n = wholeNumber(value, 0, static_cast<long>(kMaxLine)); n && (*n == 0 || *n >= 40))
            p.maxLineLength = static_cast<size_t>(*n);
        else
            refuse(refusal, "MAXLINE must be 0 or between 40 and 1000");
    } else if (is("PREAMBLE=") || is("POSTAMBLE=")) {
        // These keys may repeat, each adding one line in file order. The limit applies to each
        // list separately, so the 51st PREAMBLE is refused while POSTAMBLE still has room. An
        // empty value is dropped without a refusal.
        std::vector<std::string>& lines = is("PREAMBLE=") ? p.preamble : p.postamble;
        if (lines.size() >= kMaxFramingLines)
            refuse(refusal, "a profile holds at most 50 PREAMBLE and 50 POSTAMBLE lines");
        else if (!kept.empty())
            lines.push_back(kept);
    } else if (is("TOOLCHANGE=")) {
        TakeChoice(value, {{"M6", ToolChangeStyle::M6}, {"PAUSE", ToolChangeStyle::Pause}}, p.toolChange, refusal,
                   "TOOLCHANGE must be M6 or PAUSE");
    } else if (is("TOOLLENGTH=")) {
        p.toolLengthOffset = yes(value);
    } else if (is("SPINDLE=")) {
        TakeWhole(value, 1, kMaxSpindleSpeed, p.spindleSpeed, refusal,
                  "SPINDLE must be between 1 and 100000 turns a minute");
    } else if (is("SAFEHEIGHT=")) {
        const double v = CStrtod(value.c_str());
        // Zero is excluded, unlike the whole-number ranges whose lower bound is allowed.
        if (std::isfinite(v) && v > 0.0 && v <= kMaxSafeHeight)
            p.safeHeight = v;
        else
            refuse(refusal, "SAFEHEIGHT must be above 0 and at most 24 inches");
    } else if (is("DRILLTOOL=")) {
        TakeWhole(value, 1, 99, p.drillTool, refusal, "DRILLTOOL must be between 1 and 99");
    } else if (is("DRILLFEED=")) {
        const double v = CStrtod(value.c_str());
        if (std::isfinite(v) && v >= 1.0 && v <= 1000.0)
            p.drillFeed = v;
        else
            refuse(refusal, "DRILLFEED must be between 1 and 1000 inches a minute");
    } else if (is("DRILLCYCLE=")) {
        TakeChoice(value,
                   {{"EXPANDED", DrillCycleStyle::Expanded}, {"G81", DrillCycleStyle::G81},
                    {"G83", DrillCycleStyle::G83}},
                   p.drillCycle, refusal, "DRILLCYCLE must be EXPANDED, G81 or G83");
    } else if (is("SHOPCOMMANDS=")) {
        TakeChoice(value, {{"KEEP", ShopCommandStyle::Keep}, {"COMMENT", ShopCommandStyle::Comment}}, p.shopCommands,
                   refusal, "SHOPCOMMANDS must be KEEP or COMMENT");
    } else {
        return false;
    }
    return true;
}

} // namespace

// Apart from native, fields without a good value in text keep what the caller passed in, and
// framing lines are appended to those already there. Pass a fresh profile to get the defaults.
SettingsRead ParseControllerProfile(std::string_view text, ControllerProfile& profile)
{
    // A profile file names a controller other than the native one unless it says so.
    profile.native = false;
    return ReadKeyValueText(text, [&profile](std::string_view raw, std::string& refusal) {
        return applyLine(raw, profile, refusal);
    });
}

// The names are also joined into the unknown-controller message, so a profile missing here would
// work but not be offered.
std::vector<std::string> BuiltInControllerNames() { return {"native", "linuxcnc", "mach", "grbl"}; }

std::optional<ControllerProfile> FindControllerProfile(std::string_view name, const std::filesystem::path& shopDir,
                                                       std::string& problem)
{
    const std::filesystem::path own = shopDir / "controller.ini";
    std::error_code error;
    // symlink_status does not follow links, so a dangling controller.ini link counts as present
    // and is reported as unreadable instead of being passed over for a built-in profile.
    if (std::filesystem::exists(std::filesystem::symlink_status(own, error))) {
        const TextFileRead read = ReadTextFile(own, kMaxSettingsFileBytes);
        if (!read.ok()) {
            problem = "controller.ini: " + TextFileProblem(read.status, kMaxSettingsFileBytes);
            return std::nullopt;
        }
        ControllerProfile profile;
        const SettingsRead result = ParseControllerProfile(read.text, profile);
        // A read that stopped fails the lookup whatever name was asked for, as the NAME line may
        // lie beyond the stop.
        if (!result.ok) {
            problem = CFormat("controller.ini line %d: %s: %s", result.lineNumber, result.reason.c_str(),
                              result.lineText.c_str());
            return std::nullopt;
        }
        // A value left unused would write the shop's programs with a default it did not
        // choose: the profile is not used at all.
        if (profile.name == name && !result.refused.empty()) {
            const RefusedValue& first = result.refused.front();
            problem = CFormat("controller.ini line %d: %s: %s", first.lineNumber, first.reason.c_str(),
                              first.lineText.c_str());
            return std::nullopt;
        }
        // Checked before the built-in texts, so a shop file named "grbl" replaces the built-in
        // grbl entirely; the two are not merged.
        if (profile.name == name)
            return profile;
    }
    const std::string_view text = BuiltInControllerText(name);
    if (text.empty()) {
        std::string names;
        for (const std::string& n : BuiltInControllerNames())
            names += (names.empty() ? "" : ", ") + n;
        // The name is a string_view and need not end in a null, hence the explicit length for
        // %.*s.
        problem = CFormat("No controller named %.*s: the controllers are %s, or the one controller.ini names.",
                          static_cast<int>(name.size()), name.data(), names.c_str());
        return std::nullopt;
    }
    ControllerProfile profile;
    const SettingsRead result = ParseControllerProfile(text, profile);
    if (!result.ok) {
        problem = "the built-in controller " + std::string(name) + " does not read: " + result.reason;
        return std::nullopt;
    }
    return profile;
}

} // namespace torvelix
