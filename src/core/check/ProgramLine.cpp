#include "check/ProgramLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace torvelix {

// The result points into this line's own array, so it goes stale with the line. A line of a known
// kind holds each letter once, as wordsAllowed refuses repeats; on an Unknown line the first of
// several is returned.
const ProgramWord* ProgramLine::word(char letter) const
{
    for (size_t i = 0; i < wordCount; ++i)
        if (words[i].letter == letter)
            return &words[i];
    return nullptr;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsNoCase(std::string_view text, std::string_view key)
{
    if (text.size() != key.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != key[i])
            return false;
    }
    return true;
}

// The number after a letter, at text[pos]: "-1.250", "+3", ".5", or what printf writes
// for a number that is not finite ("nan", "-nan", "inf", "-inf"). Returns its length,
// 0 when there is none.
size_t readNumber(std::string_view text, size_t pos, double& value)
{
    size_t end = pos;
    bool negative = false;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) {
        negative = text[end] == '-';
        ++end;
    }
    // Tested before the digits, so that "Xnan" stays one word with a value that is not finite;
    // without this the small letters would make the line Unknown.
    for (std::string_view name : {"NAN", "INF"}) {
        if (text.size() - end >= 3 && equalsNoCase(text.substr(end, 3), name)) {
            value = name[0] == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                   : std::numeric_limits<double>::infinity();
            if (negative)
                value = -value;
            return end + 3 - pos;
        }
    }
    const size_t digitsFrom = end;
    bool digits = false;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
            digits = true;
        }
    }
    // A sign or a point without digits is no number. value stays untouched, and readWords then
    // refuses the word, since the sign or point left over is neither blank nor letter.
    if (!digits)
        return 0;
    // The writer's numbers have a few digits: read exactly as an integer over a power of
    // ten (one correctly rounded division, as from_chars gives); longer ones by from_chars.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For "1.250" the mantissa is 1250 with 3 decimals, so 1250 / 1000 gives 1.25. Leading zeros
    // do not count as significant: "0.0005" has one significant digit and four decimals. Up to 15
    // digits and powers up to 1e15 are held exactly by a double, which leaves the division as the
    // one rounding.
    std::uint64_t mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (size_t i = digitsFrom; i < end; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        significant += mantissa != 0 ? 1 : 0;
        decimals += afterPoint ? 1 : 0;
    }
    double magnitude = 0.0;
    if (significant <= 15 && decimals <= 15) {
        magnitude = static_cast<double>(mantissa) / kPowers[decimals];
    } else {
        // from_chars leaves magnitude alone when the result is out of range, so infinity is set by
        // hand.
        const auto [ptr, ec] = std::from_chars(text.data() + digitsFrom, text.data() + end, magnitude);
        if (ec == std::errc::result_out_of_range)
            magnitude = std::numeric_limits<double>::infinity();
        else if (ec != std::errc() || ptr != text.data() + end)
            return 0;
    }
    value = negative ? -magnitude : magnitude;
    return end - pos;
}

// The code as words; false (with the word not understood) when it is not words.
bool readWords(std::string_view code, ProgramLine& line, ProgramWord& first)
{
    // Blanks between words are optional: "G1X2.5F30" gives the command G1 in first, then X 2.5 and
    // F 30 in line.words. The command does not count toward wordCount or its limit.
    size_t pos = 0;
    bool haveFirst = false;
    while (pos < code.size()) {
        if (isBlank(code[pos])) {
            ++pos;
            continue;
        }
        const size_t start = pos;
        ProgramWord word;
        word.letter = code[pos];
        if (!isUpper(word.letter)) {
            size_t end = pos;
            while (end < code.size() && !isBlank(code[end]))
                ++end;
            line.badWord = code.substr(start, end - start);
            return false;
        }
        ++pos;
        const size_t length = readNumber(code, pos, word.value);
        word.hasValue = length > 0;
        pos += length;
        // A number runs up to the next letter or blank: "X1.2.3" or "X5#" is no word.
        if (pos < code.size() && !isBlank(code[pos]) && !isUpper(code[pos])) {
            size_t end = pos;
            while (end < code.size() && !isBlank(code[end]))
                ++end;
            line.badWord = code.substr(start, end - start);
            return false;
        }
        word.text = code.substr(start, pos - start);
        if (!haveFirst) {
            first = word;
            haveFirst = true;
        } else if (line.wordCount < kMaxLineWords) {
            line.words[line.wordCount++] = word;
        } else {
            line.badWord = word.text;
            return false;
        }
    }
    return haveFirst;
}

// The tolerance absorbs the rounding of codes such as 92.1, yet keeps them apart from 92. "G01"
// passes as G1, and a value that is not a number matches no code.
bool isCode(const ProgramWord& word, double number)
{
    return word.hasValue && std::fabs(word.value - number) < 1e-9;
}

// Every word after the command is one of letters, each at most once, with a number
// unless bare is allowed for it.
bool wordsAllowed(ProgramLine& line, std::string_view letters, std::string_view bareLetters = {})
{
    for (size_t i = 0; i < line.wordCount; ++i) {
        const ProgramWord& w = line.words[i];
        bool repeated = false;
        for (size_t j = 0; j < i; ++j)
            repeated = repeated || line.words[j].letter == w.letter;
        const bool known = letters.find(w.letter) != std::string_view::npos;
        const bool bareOk = bareLetters.find(w.letter) != std::string_view::npos;
        // In "G1 X1 X2" the second X is the bad word; a bare Z passes after G53, whose bare
        // letters are Z and W, but not after G1.
        if (!known || repeated || (!w.hasValue && !bareOk)) {
            line.badWord = w.text;
            return false;
        }
    }
    return true;
}

// The commands a line may begin with, and the words each takes after it: the letters
// it allows (none for an empty list), those of them that may stand without a number.
struct Command {
    char letter;
    double number;
    LineKind kind;
    std::string_view letters;
    std::string_view bare;
};
constexpr Command kCommands[] = {
    {'G', 0, LineKind::Rapid, "XUYZWF", ""},
    {'G', 1, LineKind::Feed, "XUYZWF", ""},
    {'G', 4, LineKind::Dwell, "P", ""},
    {'G', 53, LineKind::Machine, "XUYZW", "ZW"},
    {'G', 54, LineKind::WorkSystem, "", ""},
    {'G', 55, LineKind::WorkSystem, "", ""},
    {'G', 56, LineKind::WorkSystem, "", ""},
    {'G', 90, LineKind::Absolute, "", ""},
    {'G', 92, LineKind::ClearOffsets, "", ""},
    {'G', 92.1, LineKind::SetOffsets, "XYZWU", ""},
    {'M', 3, LineKind::SpindleBoth, "", ""},
    {'M', 3.1, LineKind::SpindleZ, "", ""},
    {'M', 3.2, LineKind::SpindleW, "", ""},
    {'M', 5, LineKind::SpindleStop, "", ""},
    {'M', 65, LineKind::DrillBoth, "", ""},
    {'M', 65.1, LineKind::DrillZ, "", ""},
    {'M', 65.2, LineKind::DrillW, "", ""},
    {'M', 66, LineKind::DrillEnd, "", ""},
};

LineKind classify(const ProgramWord& first, ProgramLine& line)
{
    if (!first.hasValue) {
        line.badWord = first.text;
        return LineKind::Unknown;
    }
    if (first.letter == 'F' || first.letter == 'T') {
        if (line.wordCount > 0) {
            line.badWord = line.words[0].text;
            return LineKind::Unknown;
        }
        line.words[0] = first;
        line.wordCount = 1;
        return first.letter == 'F' ? LineKind::FeedRate : LineKind::Tool;
    }
    for (const Command& command : kCommands) {
        if (command.letter == first.letter && isCode(first, command.number))
            return wordsAllowed(line, command.letters, command.bare) ? command.kind : LineKind::Unknown;
    }
    line.badWord = first.text;
    return LineKind::Unknown;
}

} // namespace

ProgramLine ReadProgramLine(std::string_view text)
{
    ProgramLine line;
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    // A bracketed comment runs to the end of the line: a section name on a line of its
    // own, or a note after the shop's vacuum command.
    const size_t open = text.find('[');
    std::string_view code = text;
    if (open != std::string_view::npos) {
        // rest starts with the bracket, so it is not empty. Text after the closing bracket, a
        // missing one or a second opening one makes the line Unknown with an empty badWord, which
        // stands for the whole line.
        const std::string_view rest = trim(text.substr(open));
        if (rest.back() != ']' || rest.find('[', 1) != std::string_view::npos) {
            line.kind = LineKind::Unknown;
            line.code = trim(text);
            return line;
        }
        line.comment = rest.substr(1, rest.size() - 2);
        code = text.substr(0, open);
    }
    line.code = trim(code);
    if (line.code.empty()) {
        // The test is on the bracket, not on the comment text, so "[]" is still a Comment.
        line.kind = open != std::string_view::npos ? LineKind::Comment : LineKind::Blank;
        return line;
    }
    ProgramWord first;
    if (!readWords(line.code, line, first)) {
        line.kind = LineKind::Unknown;
        return line;
    }
    line.kind = classify(first, line);
    return line;
}

} // namespace torvelix
