/*
 * Cuts settings text into lines, keys and letter-tagged values for the readers of the individual
 * files. ReadSettingsFile loads the text and hands it to a parser; ReadKeyValueText can serve as
 * the body of one, refusing binary text first and then passing each line that holds "=" to a
 * callback. A refused value is noted and reading goes on, while an unknown or malformed line ends
 * it.
 */
#include "settings/LineFields.h"

#include "settings/SettingsRead.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>

namespace torvelix {

void TrimBlanks(std::string& line)
{
    size_t first = line.find_first_not_of(' ');
    line.erase(0, first == std::string::npos ? line.size() : first);
    size_t end = line.size();
    // The first character is not a blank by now, so the loop can stop at 1; that also keeps end -
    // 1 from wrapping round on an empty line.
    while (end > 1 && line[end - 1] == ' ')
        --end;
    line.resize(end);
}

std::string CleanSettingsLine(std::string_view raw, bool keepCase)
{
    std::string line = keepCase ? std::string(raw) : UpperCase(raw);
    // Trimming comes before the cut and the tab change, so a blank in front of "[" stays: "a=5
    // [note" gives "A=5 ".
    TrimBlanks(line);
    for (size_t i = 0; i < line.size(); ++i) {
        char& c = line[i];
        if (c == '\t') {
            c = ' ';
        } else if (c == '\n' || c == '\r' || c == '[') {
            line.resize(i);
            break;
        }
    }
    return line;
}

namespace {

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// With letters "XYN", the text X1.5 Y-2 N"OAK 2X12" fills slots 0 to 2 with 1.5, -2 and OAK 2X12
// and leaves value empty. A repeated letter keeps its last value.
LetterFields ScanLetterFields(std::string& value, std::string_view letters)
{
    LetterFields slots;
    // text points into value, so value must not change until the scan is over; the fields are
    // copied out as strings.
    std::string_view text(value);

    if (size_t lineEnd = text.find_first_of("\n\r"); lineEnd != std::string_view::npos)
        text = text.substr(0, lineEnd);
    while (!text.empty() && (text.front() == ' ' || text.front() == ',' || text.front() == '\t'))
        text.remove_prefix(1);
    if (size_t bracket = text.find('['); bracket != std::string_view::npos)
        text = text.substr(0, bracket);

    auto skipBlanks = [&text]() {
        while (!text.empty() && isBlankOrTab(text.front()))
            text.remove_prefix(1);
    };

    skipBlanks();
    while (!text.empty()) {
        size_t slot = letters.find(text.front());
        if (slot == std::string_view::npos || slot >= slots.size())
            break;
        text.remove_prefix(1);
        skipBlanks();

        std::string_view field;
        if (!text.empty() && text.front() == '"') {
            text.remove_prefix(1);
            // Without a closing quote the field takes all the remaining text.
            size_t close = text.find('"');
            field = text.substr(0, close);
            text.remove_prefix(close == std::string_view::npos ? text.size() : close + 1);
        } else {
            // A letter with no number after it gets an empty string, which still differs from the
            // unset slot of an absent letter. length may be npos, so the field's own size is what
            // gets removed.
            size_t length = text.find_first_not_of("0123456789+-.");
            field = text.substr(0, length);
            text.remove_prefix(field.size());
        }
        slots[slot] = std::string(field);

        skipBlanks();
        if (!text.empty() && text.front() == '[')
            text = {};
    }
    value = std::string(text);
    return slots;
}

} // namespace torvelix

namespace torvelix {

SettingsRead RefuseBinarySettings(std::string_view text)
{
    if (const std::optional<BinaryLine> binary = FindBinaryLine(text))
        return SettingsRead::failure(binary->lineNumber, binary->shown, "not settings text");
    return SettingsRead::success();
}

std::string ShownSettingsLine(std::string_view raw)
{
    std::string shown(raw);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    return shown;
}

// applyLine returns whether it knows the setting and fills refusal when it rejects the value; the
// two are independent, so a known setting can be refused without ending the read.
SettingsRead ReadKeyValueText(std::string_view text,
                              const std::function<bool(std::string_view raw, std::string& refusal)>& applyLine)
{
    if (const SettingsRead binary = RefuseBinarySettings(text); !binary.ok)
        return binary;
    SettingsRead result;
    ForEachTextLine(text, [&](int number, std::string_view raw) {
        // The line up to its comment or line end, as CleanSettingsLine cuts it: whether it
        // holds a key and whether it is blank is judged there, without a copy.
        const std::string_view content = raw.substr(0, std::min(raw.find_first_of("\n\r["), raw.size()));
        const char* reason = "unknown setting";
        if (content.find('=') == std::string_view::npos) {
            if (content.find_first_not_of(" \t") == std::string_view::npos)
                return true;
            reason = "not a setting line";
        } else {
            std::string refusal;
            const bool known = applyLine(raw, refusal);
            if (!refusal.empty())
                result.refused.push_back({number, ShownSettingsLine(raw), refusal});
            if (known)
                return true;
        }
        // failure builds a new result, so the refusals gathered so far are moved out first and put
        // back after; otherwise they would be lost.
        std::vector<RefusedValue> refused = std::move(result.refused);
        result = SettingsRead::failure(number, ShownSettingsLine(raw), reason);
        result.refused = std::move(refused);
        return false;
    });
    return result;
}

SettingsRead ReadSettingsFile(const std::filesystem::path& file,
                              const std::function<SettingsRead(std::string_view text)>& parse)
{
    const TextFileRead read = ReadTextFile(file, kMaxSettingsFileBytes);
    if (!read.ok())
        return SettingsRead::failure(0, "", TextFileProblem(read, kMaxSettingsFileBytes));
    // The text lives only until this function returns, so parse must not keep views into it.
    return parse(read.text);
}

} // namespace torvelix
