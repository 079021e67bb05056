/*
 * Turns a check result into text for the operator and JSON for other tools, without changing the
 * result or keeping anything between calls. Sentences are built up from small pieces: plural words
 * the counts, FormatFinding words one finding, and WarningSummary feeds CheckWarningsNamed, which
 * the Run's verdict and status line both use. The totals come from the result's error and warning
 * counters, while the listed lines come from its findings, so the "and more" endings rely on the
 * two agreeing. The JSON is joined from fragments that carry their own trailing commas, so their
 * order and the closing member matter.
 */
#include "check/CheckReport.h"

#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvelix {

namespace {

const char* headLabel(CheckHead head)
{
    switch (head) {
    case CheckHead::Z: return "Z head";
    case CheckHead::W: return "W head";
    case CheckHead::Both: return "both heads";
    case CheckHead::None: break;
    }
    return "";
}

// The short keys are part of the JSON output, kept apart from headLabel's wording so that a change
// to the text shown to the operator leaves the JSON alone.
const char* headKey(CheckHead head)
{
    switch (head) {
    case CheckHead::Z: return "Z";
    case CheckHead::W: return "W";
    case CheckHead::Both: return "ZW";
    case CheckHead::None: break;
    }
    return "";
}

// Only a count of exactly 1 takes the singular, so 0 gives "0 errors".
std::string plural(int count, const char* one, const char* many)
{
    return CFormat("%d %s", count, count == 1 ? one : many);
}

// A JSON string: quotes, backslashes and control characters escaped; bytes above 127
// pass as they are (the program's text is ASCII; a byte that is not valid UTF-8 becomes
// the replacement character so the document stays readable).
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Taken as unsigned, since a plain char may be signed and bytes above 127 would then
        // compare as negative and pass for control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += CFormat("\\u%04x", c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Accept well-formed UTF-8 sequences, replace anything else.
            size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
            // The length test comes before the loop so that a sequence cut off at the end of the
            // text is never read past its end. Each following byte must have 10 as its top two
            // bits: for C3 A9 the length is 2, and A9 & C0 gives 80, so both bytes are kept.
            bool good = length > 0 && i + length <= text.size();
            for (size_t k = 1; good && k < length; ++k)
                good = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (good) {
                out.append(text.substr(i, length));
                // The loop's own increment steps over the last byte of the sequence. A bad byte
                // skips nothing more, so the byte after it is judged afresh.
                i += length - 1;
            } else {
                out += "\\ufffd";
            }
        }
    }
    out += '"';
    return out;
}

// JSON has no way to write infinity or NaN, so those become null and the document still parses.
std::string jsonNumber(double value) { return std::isfinite(value) ? CFormat("%.3f", value) : "null"; }

} // namespace

std::string JsonText(std::string_view text) { return jsonString(text); }
std::string JsonNumber(double value) { return jsonNumber(value); }
const char* JsonHead(CheckHead head) { return headKey(head); }

std::string FormatRunTime(double seconds)
{
    // Negative, infinite and NaN times count as 0, which also keeps lround within values it can
    // convert. Rounding comes before the unit is chosen, so 59.6 seconds becomes 60 and reads "1
    // min 0 s", not "60 s".
    const long total = std::isfinite(seconds) && seconds > 0.0 ? std::lround(seconds) : 0;
    if (total < 60)
        return CFormat("%ld s", total);
    if (total < 3600)
        return CFormat("%ld min %ld s", total / 60, total % 60);
    // From an hour up the seconds are dropped, not rounded: 3659 gives "1 h 00 min".
    return CFormat("%ld h %02ld min", total / 3600, (total % 3600) / 60);
}

std::string FormatFinding(const CheckFinding& finding)
{
    std::string text = CFormat("line %d", finding.line);
    if (finding.head != CheckHead::None)
        text += CFormat(", %s", headLabel(finding.head));
    text += ": " + finding.message;
    if (!finding.text.empty())
        text += " (" + finding.text + ")";
    return text;
}

std::string CheckStatusLine(const CheckResult& result)
{
    // Any error takes over the whole line: run time, tool changes and warnings are shown only when
    // there is no first error. The escapes are the UTF-8 bytes of a dash; a hex escape takes in
    // every hex digit after it, so the space behind it also ends it.
    if (const CheckFinding* first = result.firstError())
        return CFormat("Check: %s \xE2\x80\x94 ", plural(result.errors, "error", "errors").c_str())
               + FormatFinding(*first);
    std::string line = "Check: OK \xE2\x80\x94 " + FormatRunTime(result.figures.runSeconds) + ", "
                       + plural(result.figures.toolChanges, "tool change", "tool changes");
    if (result.warnings > 0)
        line += ", " + plural(result.warnings, "warning", "warnings");
    return line;
}

std::string CheckVerdict(const CheckResult& result, bool withWarnings)
{
    std::string verdict = result.ok() ? "OK" : plural(result.errors, "error", "errors");
    if (withWarnings && result.warnings > 0)
        verdict += ", " + plural(result.warnings, "warning", "warnings");
    return verdict;
}

std::string WarningSummary(const CheckFinding& finding)
{
    // Without a colon or full stop the search gives npos, and substr then keeps the whole message.
    std::string text = finding.message.substr(0, finding.message.find_first_of(":."));
    // The first letter is lowered only when no second capital follows, so a message starting with
    // an abbreviation in capitals keeps it.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string CheckRunVerdict(const CheckResult& result)
{
    const std::string warnings = CheckWarningsNamed(result);
    // The verdict is asked for without its warnings because the named list already opens with
    // their count, which would otherwise appear twice.
    return CheckVerdict(result, false) + (warnings.empty() ? "" : ", " + warnings);
}

std::string WithWarningsNamed(const std::string& line, const CheckResult* check)
{
    // A null check, like one without warnings, returns the line unchanged and without a tab.
    const std::string warnings = check ? CheckWarningsNamed(*check) : std::string();
    return warnings.empty() ? line : line + "\t" + warnings;
}

std::string CheckWarningsNamed(const CheckResult& result)
{
    if (result.warnings == 0)
        return {};
    // Each kind of warning once (a warning of each head is two of the same kind).
    std::vector<std::string> kinds;
    for (const CheckFinding& finding : result.findings) {
        if (finding.severity != CheckSeverity::Warning)
            continue;
        const std::string summary = WarningSummary(finding);
        if (std::find(kinds.begin(), kinds.end(), summary) == kinds.end())
            kinds.push_back(summary);
    }
    // The count covers every warning but the names only the distinct kinds, in order of first
    // appearance. Two warnings of one kind read "2 warnings: " and a single name.
    std::string named = plural(result.warnings, "warning", "warnings");
    for (size_t i = 0; i < kinds.size(); ++i)
        named += (i == 0 ? ": " : "; ") + kinds[i];
    return named;
}

std::string NothingWrittenStatus(const CheckResult& result)
{
    return CFormat("Nothing written: the program check found %s.", plural(result.errors, "error", "errors").c_str());
}

std::string FormatFindings(const CheckResult& result, size_t limit)
{
    std::string text;
    size_t written = 0;
    for (CheckSeverity severity : {CheckSeverity::Error, CheckSeverity::Warning}) {
        for (const CheckFinding& finding : result.findings) {
            if (finding.severity != severity)
                continue;
            // This leaves only the inner loop; the pass for warnings still runs but stops at its
            // first match, as written stays at the limit. With 3 errors, 4 warnings and a limit of
            // 5, all the errors and 2 warnings are listed, then "... and 2 more".
            if (written == limit)
                break;
            text += severity == CheckSeverity::Error ? "error: " : "warning: ";
            text += FormatFinding(finding) + "\n";
            ++written;
        }
    }
    const int total = result.errors + result.warnings;
    if (static_cast<int>(written) < total)
        text += CFormat("... and %d more\n", total - static_cast<int>(written));
    return text;
}

std::string CheckRunQuestion(const CheckResult& result)
{
    // The cause in the board's terms first, then the lines it gives.
    std::string text = CFormat("The program check found %s", plural(result.errors, "error", "errors").c_str());
    text += result.summary.empty() ? ":\n\n" : ". " + result.summary + "\n\n";
    int listed = 0;
    for (const CheckFinding& finding : result.findings) {
        if (finding.severity != CheckSeverity::Error)
            continue;
        // Only errors are counted in listed, so warnings neither use up the ten places nor enter
        // the remainder: 12 errors leave "... and 2 more".
        if (listed == 10)
            break;
        text += FormatFinding(finding) + (finding.numbers.empty() ? "" : " \xE2\x80\x94 " + finding.numbers) + "\n";
        ++listed;
    }
    if (result.errors > listed)
        text += CFormat("... and %d more\n", result.errors - listed);
    text += "\nWrite the program anyway?";
    return text;
}

std::string JsonCheckOpening(const CheckResult& result, const std::string& file)
{
    // The brace opened here is left for the caller to close, after at least one more member,
    // because the text ends in a comma.
    std::string json = "{\n";
    json += "  \"file\": " + jsonString(file) + ",\n";
    json += CFormat("  \"ok\": %s,\n  \"errors\": %d,\n  \"warnings\": %d,\n", result.ok() ? "true" : "false",
                    result.errors, result.warnings);
    return json;
}

std::string JsonFindings(const CheckResult& result)
{
    std::string json;
    json += "  \"findings\": [";
    for (size_t i = 0; i < result.findings.size(); ++i) {
        const CheckFinding& finding = result.findings[i];
        json += i == 0 ? "\n" : ",\n";
        // An absent head is a bare null, not an empty string. The finding's own text is appended
        // afterwards through jsonString, so its quotes and backslashes are escaped.
        json += CFormat("    {\"severity\": \"%s\", \"line\": %d, \"head\": %s, \"text\": ",
                        finding.severity == CheckSeverity::Error ? "error" : "warning", finding.line,
                        finding.head == CheckHead::None ? "null" : jsonString(headKey(finding.head)).c_str());
        json += jsonString(finding.text) + ", \"message\": " + jsonString(finding.message) + "}";
    }
    json += result.findings.empty() ? "],\n" : "\n  ],\n";
    return json;
}

std::string JsonHeadFigures(const CheckFigures& f)
{
    std::string json;
    // Index 0 of the heads is the Z head and index 1 the W head. Both entries end in a comma, so
    // another member must follow them within the figures.
    for (int head = 0; head < 2; ++head) {
        const HeadFigures& h = f.heads[static_cast<size_t>(head)];
        json += CFormat("    \"%s\": {\"cutLength\": %s, \"rapidLength\": %s, \"plunges\": %d, \"holes\": %d, "
                        "\"toolChanges\": %d},\n",
                        head == 0 ? "zHead" : "wHead", jsonNumber(h.cutLength).c_str(),
                        jsonNumber(h.rapidLength).c_str(), h.plunges, h.holes, h.toolChanges);
    }
    return json;
}

std::string CheckJson(const CheckResult& result, const std::string& file)
{
    const CheckFigures& f = result.figures;
    std::string json = JsonCheckOpening(result, file);
    json += JsonFindings(result);
    json += "  \"figures\": {\n";
    json += JsonHeadFigures(f);
    // A program that gave no table Y has no maximum to report, so null stands in place of the
    // field's value.
    json += "    \"maxTableY\": " + (f.anyTableY ? jsonNumber(f.maxTableY) : std::string("null")) + ",\n";
    json += CFormat("    \"toolChanges\": %d,\n", f.toolChanges);
    json += "    \"dwellSeconds\": " + jsonNumber(f.dwellSeconds) + ",\n";
    json += "    \"runSeconds\": " + jsonNumber(f.runSeconds) + ",\n";
    // The last figure has no trailing comma, since JSON allows none before a closing brace; a
    // figure added after it must bring the comma along.
    json += CFormat("    \"lines\": %d\n", f.lines);
    json += "  }\n}\n";
    return json;
}

} // namespace torvelix
