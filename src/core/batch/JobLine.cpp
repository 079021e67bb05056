#include "batch/JobLine.h"

#include "util/CText.h"
#include "util/Limits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <system_error>
#include <utility>
#include <vector>

namespace torvelix {

namespace {

constexpr std::array<const char*, 4> kBoxTopNames{"POINTS", "WINDER", "FLUSH", "NONE"};
constexpr std::array<const char*, 4> kMiterTopNames{"REG", "NONE", "WRAP", "CUT"};
constexpr std::array<const char*, 4> kMiterBottomNames{"STD", "BN", "NONE", "LONGCUT"};
// The parts of a box bottom cut, by their index in its code.
constexpr std::array<const char*, 5> kBoxBottomParts{"CSFWN", "STD", "WINDER", "OPEN", "NONE"};
constexpr std::array<const char*, 3> kStringerTypeNames{"PAIR", "LH", "RH"};
constexpr int kFieldCount = 24;

int PartIndex(std::string_view upperName)
{
    for (std::size_t i = 0; i < kBoxBottomParts.size(); ++i)
        if (upperName == kBoxBottomParts[i])
            return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
int MatchWhole(const std::array<const char*, N>& names, std::string_view token)
{
    const std::string upper = UpperCase(token);
    for (std::size_t i = 0; i < N; ++i)
        if (upper == names[i])
            return static_cast<int>(i);
    return -1;
}

// The leading part of a token that forms a decimal number (sign, digits, a point,
// digits, an exponent), so "inf", "nan" and hexadecimal read as 0, as a decimal
// reading gives them.
std::string_view LeadingNumber(std::string_view token, bool integer)
{
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || token[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
            ++i;
        return i > from;
    };
    bool any = digits();
    if (!integer && i < token.size() && token[i] == '.') {
        ++i;
        any = digits() || any;
    }
    if (!any)
        return "0";
    if (!integer && i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        const std::size_t mark = i++;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (!digits())
            i = mark;
    }
    return token.substr(start, i - start);
}

} // namespace

std::size_t JobLineEnd(std::string_view line, bool withComment)
{
    // Compared by hand: find_first_of looks each character up in the set with a call of
    // its own, which was a sixth of reading a large file.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r' || c == '\n' || (withComment && c == '['))
            return i;
    }
    return std::string_view::npos;
}

namespace {

// The number a field starts with, as strtol and strtod read it: from_chars gives the same
// value (both round correctly) without a copy or the locale; a number out of its type's
// range, or one from_chars stops short of, goes to strtol or strtod, which saturate as the
// reader always has.
template <typename Number>
bool FromCharsWhole(std::string_view number, Number& value)
{
    const std::string_view digits = number.substr(!number.empty() && number[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

int ReadInt(std::string_view token)
{
    const std::string_view number = LeadingNumber(token, true);
    int value = 0;
    return FromCharsWhole(number, value) ? value : CStrtol(std::string(number).c_str(), 10);
}

float ReadNumber(std::string_view token)
{
    const std::string_view number = LeadingNumber(token, false);
    double value = 0;
    return ToFloat(FromCharsWhole(number, value) ? value : CStrtod(std::string(number).c_str()));
}

// A field with the blanks around it taken off.
std::string_view TrimmedField(std::string_view field)
{
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// The line names the columns: its first field is the word "Job" alone, or, on the first
// line, its Layout field is the word "Layout". Fields are split as records split them
// (consecutive commas are one separator).
bool IsHeaderLine(std::string_view text, bool firstLine)
{
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    while (fields.size() < 2 && !rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        if (!field.empty())
            fields.push_back(TrimmedField(field));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (fields.empty())
        return false;
    if (UpperCase(fields[0]) == "JOB")
        return true;
    return firstLine && fields.size() > 1 && UpperCase(fields[1]) == "LAYOUT";
}

bool IsStar(std::string_view token) { return !token.empty() && token.front() == '*'; }

// A text field as it goes into a line: an empty one would vanish between two commas
// and shift every field after it, so it is written as "*".
const char* TextField(const std::string& text) { return text.empty() ? "*" : text.c_str(); }


// True for a non-empty name that names no entry of the cut type's top or bottom list.
bool IsUnmatchedName(int cutType, const std::string& name, bool top)
{
    if (name.empty())
        return false;
    if (cutType == kBatchBox)
        return top ? MatchWhole(kBoxTopNames, name) < 0 : BottomCutCode(name) == 0;
    return top ? MatchWhole(kMiterTopNames, name) < 0 : MatchWhole(kMiterBottomNames, name) < 0;
}

} // namespace

int BottomCutCode(std::string_view name)
{
    const std::string upper = UpperCase(name);
    const std::size_t slash = upper.find('/');
    if (slash == std::string::npos) {
        const int i = PartIndex(upper);
        return i < 0 ? 0 : 100 + i;
    }
    const int x = PartIndex(std::string_view(upper).substr(0, slash));
    const int y = PartIndex(std::string_view(upper).substr(slash + 1));
    return x < 0 || y < 0 ? 0 : 200 + 10 * x + y;
}

std::string TopCutName(int cutType, int code)
{
    if (code < 0 || code > 3)
        return {};
    if (cutType == kBatchBox)
        return kBoxTopNames[static_cast<std::size_t>(code)];
    if (cutType == kBatchMiterRise)
        return kMiterTopNames[static_cast<std::size_t>(code)];
    return {};
}

std::string BottomCutName(int cutType, int code)
{
    if (cutType == kBatchMiterRise)
        return code >= 0 && code <= 3 ? kMiterBottomNames[static_cast<std::size_t>(code)] : "";
    if (cutType != kBatchBox)
        return {};
    if (code >= 100 && code <= 104)
        return kBoxBottomParts[static_cast<std::size_t>(code - 100)];
    const int x = (code - 200) / 10;
    const int y = (code - 200) % 10;
    if (code >= 200 && x <= 4 && y <= 4)
        return std::string(kBoxBottomParts[static_cast<std::size_t>(x)]) + "/" +
               kBoxBottomParts[static_cast<std::size_t>(y)];
    return {};
}

namespace {

// checkWritten: whether the record's line written back must still fit a job line (a
// line read once and kept has been held to that already).
JobLineParse ReadJobLineFields(std::string_view line, BatchRecord& record, bool firstLine, bool checkWritten)
{
    // The line ends at the first carriage return, line feed or "[" (a comment).
    const std::size_t end = JobLineEnd(line, true);
    std::string text(line.substr(0, end));
    const std::size_t lineEnd = JobLineEnd(line, false);
    const std::string_view whole = line.substr(0, lineEnd);
    if (whole.size() > kMaxJobLineLength)
        return {JobLineResult::FormatError, CFormat("the line is longer than %zu characters", kMaxJobLineLength)};
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    if (text.empty())
        return {JobLineResult::Skip, {}};
    if (IsHeaderLine(text, firstLine))
        return {JobLineResult::Skip, {}, true};

    // Consecutive commas are one separator: no field is empty. Fields after the 24th are
    // passed over.
    std::array<std::string_view, kFieldCount> tokens;
    std::size_t fields = 0;
    std::string_view rest(text);
    while (!rest.empty() && fields < tokens.size()) {
        const std::size_t comma = rest.find(',');
        const std::string_view token = rest.substr(0, comma);
        if (!token.empty())
            tokens[fields++] = token;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (fields < tokens.size())
        return {JobLineResult::FormatError, CFormat("%zu of the %d fields", fields, kFieldCount)};

    BatchRecord r;
    r.sourceLine = std::string(whole);
    auto textField = [&](int i) { return std::string(tokens[static_cast<std::size_t>(i)]); };
    auto token = [&](int i) { return tokens[static_cast<std::size_t>(i)]; };
    auto number = [&](int i, float star) { return IsStar(token(i)) ? star : ReadNumber(token(i)); };
    const std::array<int, 7> required{3, 5, 6, 7, 8, 9, 10};
    static const std::array<const char*, 7> requiredNames{"Cut Type",  "Stringer Type", "Rise",      "Run",
                                                          "Steps",     "Top Cut",       "Bottom Cut"};
    for (std::size_t i = 0; i < required.size(); ++i)
        if (IsStar(token(required[i])))
            return {JobLineResult::FormatError, CFormat("%s is \"*\"", requiredNames[i])};

    r.job = textField(0);
    r.layout = IsStar(token(1)) ? 1 : ReadInt(token(1));
    if (r.layout < 1 || r.layout > kMaxBatchLayouts)
        return {JobLineResult::FormatError, CFormat("layout %d is outside 1..%d", r.layout, kMaxBatchLayouts)};
    r.route = textField(2);
    r.cutType = ReadInt(token(3));
    r.boardLength = number(4, 0.0f);
    r.stringerType = 0; // PAIR when nothing matches
    for (std::size_t i = 0; i < kStringerTypeNames.size(); ++i)
        if (StartsWithNoCase(token(5), kStringerTypeNames[i])) {
            r.stringerType = static_cast<int>(i);
            break;
        }
    r.rise = ReadNumber(token(6));
    r.run = ReadNumber(token(7));
    r.steps = ReadInt(token(8));
    if (r.cutType == kBatchBox) {
        r.topCut = std::max(0, MatchWhole(kBoxTopNames, token(9)));
        r.bottomCut = BottomCutCode(token(10));
    } else if (r.cutType == kBatchMiterRise) {
        r.topCut = std::max(0, MatchWhole(kMiterTopNames, token(9)));
        r.bottomCut = std::max(0, MatchWhole(kMiterBottomNames, token(10)));
    }
    // A name that matched nothing leaves the code 0; the name is kept as read, so that
    // writing the record back keeps what the file said.
    const bool topMatched = r.cutType == kBatchBox      ? MatchWhole(kBoxTopNames, token(9)) >= 0
                            : r.cutType == kBatchMiterRise ? MatchWhole(kMiterTopNames, token(9)) >= 0
                                                          : false;
    const bool bottomMatched = r.cutType == kBatchBox      ? r.bottomCut != 0
                               : r.cutType == kBatchMiterRise ? MatchWhole(kMiterBottomNames, token(10)) >= 0
                                                             : false;
    r.topCutName = topMatched ? TopCutName(r.cutType, r.topCut) : textField(9);
    r.bottomCutName = bottomMatched ? BottomCutName(r.cutType, r.bottomCut) : textField(10);
    r.topCutLength = number(11, 0.0f);
    r.bottomCutLength = number(12, 0.0f);
    r.stringerLength = number(13, kNoStringerLength);
    r.topAllowance = number(14, 0.0f);
    r.bottomAllowance = number(15, 0.0f);
    r.runFlag = IsStar(token(16)) ? kRunFlagRun : ReadInt(token(16));
    r.customer = textField(17);
    r.lot = textField(18);
    r.subDiv = textField(19);
    r.location = textField(20);
    r.additionalSpace = number(21, 0.0f);
    r.notes1 = textField(22);
    r.notes2 = textField(23);
    // The record is written back with its numbers in full ("7.5" becomes "7.500", "*"
    // becomes "0.000") and with a computed length: a record whose line would then be
    // longer than a job line can be is refused now, not saved into a file that no longer
    // reads.
    if (checkWritten) {
        // The two lines differ only in the length's own digits.
        auto digits = [](float value) {
            std::string text;
            AppendFixed3(text, static_cast<double>(value));
            return text.size();
        };
        const std::size_t lengthDigits = digits(r.stringerLength);
        const std::size_t noLengthDigits = digits(kNoStringerLength);
        const std::size_t written =
            FormatJobLineWithLength(r, r.stringerLength).size() - lengthDigits + std::max(lengthDigits, noLengthDigits);
        if (written > kMaxJobLineLength + 1)
            return {JobLineResult::FormatError,
                    CFormat("written back with its numbers in full, the line would be longer than %zu characters",
                            kMaxJobLineLength)};
    }
    record = std::move(r);
    return {JobLineResult::Filled, {}};
}

} // namespace

JobLineParse ParseJobLine(std::string_view line, BatchRecord& record, bool firstLine)
{
    return ReadJobLineFields(line, record, firstLine, true);
}

BatchRecord RecordOfKeptLine(std::string_view line)
{
    BatchRecord record;
    ReadJobLineFields(line, record, false, false);
    RefreshCutNames(record);
    return record;
}

std::string RecordRangeProblem(const BatchRecord& r)
{
    if (r.cutType != kBatchBox && r.cutType != kBatchMiterRise)
        return {}; // written back as read, never cut here
    struct Value {
        const char* name;
        double value;
        Limit limit;
    } values[] = {
        {"Steps", static_cast<double>(r.steps), Limit::Rises},
        {"Rise", r.rise, Limit::RiseHeight},
        {"Run", r.run, Limit::Run},
        {"Board Length", r.boardLength, Limit::BoardLength},
        {"Top Cut Length", r.topCutLength, r.cutType == kBatchBox ? Limit::Offset : Limit::TopWidth},
        {"Bottom Cut Length", r.bottomCutLength, Limit::Offset},
        {"Top Allowance", r.topAllowance, Limit::Allowance},
        {"Bottom Allowance", r.bottomAllowance, Limit::Allowance},
        {"Additional Space", r.additionalSpace, Limit::Amount},
    };
    for (const Value& v : values) {
        if (!InRange(v.limit, v.value)) {
            std::string message = OutOfRangeMessage(v.name, v.limit);
            message.pop_back();
            return message;
        }
    }
    if (r.stringerLength != kNoStringerLength && !InRange(Limit::StringerLength, r.stringerLength)) {
        std::string message = OutOfRangeMessage("Stringer Length", Limit::StringerLength);
        message.pop_back();
        return message;
    }
    return {};
}


void RefreshCutNames(BatchRecord& r)
{
    if (!(r.topCut == 0 && IsUnmatchedName(r.cutType, r.topCutName, true)))
        r.topCutName = TopCutName(r.cutType, r.topCut);
    if (!(r.bottomCut == 0 && IsUnmatchedName(r.cutType, r.bottomCutName, false)))
        r.bottomCutName = BottomCutName(r.cutType, r.bottomCut);
}

std::string StringerTypeName(int stringerType)
{
    return stringerType >= 0 && stringerType <= 2 ? kStringerTypeNames[static_cast<std::size_t>(stringerType)] : "";
}

std::string FormatJobLineWithLength(const BatchRecord& r, float stringerLength)
{
    if (r.cutType != kBatchBox && r.cutType != kBatchMiterRise)
        return {};
    const char* typeName = r.stringerType >= 0 && r.stringerType <= 2
                               ? kStringerTypeNames[static_cast<std::size_t>(r.stringerType)]
                               : "";
    // A name the file gave that matched no code (the code is then 0) is written back as
    // it was read, not replaced by code 0's name.
    std::string top = TopCutName(r.cutType, r.topCut);
    std::string bottom = BottomCutName(r.cutType, r.bottomCut);
    if (r.topCut == 0 && IsUnmatchedName(r.cutType, r.topCutName, true))
        top = r.topCutName;
    if (r.bottomCut == 0 && IsUnmatchedName(r.cutType, r.bottomCutName, false))
        bottom = r.bottomCutName;
    // The fields as "%s,%d,%s,%d,%.3f,..." would print them, put together piece by piece:
    // a lengths file writes 250,000 of these lines, and printf's %.3f was most of it.
    std::string line;
    line.reserve(128);
    auto text = [&line](const char* field) {
        line += field;
        line += ',';
    };
    auto whole = [&line](int value) {
        line += std::to_string(value);
        line += ',';
    };
    auto real = [&line](float value) {
        AppendFixed3(line, static_cast<double>(value));
        line += ',';
    };
    text(TextField(r.job));
    whole(r.layout);
    text(TextField(r.route));
    whole(r.cutType);
    real(r.boardLength);
    text(typeName);
    real(r.rise);
    real(r.run);
    whole(r.steps);
    text(top.c_str());
    text(bottom.c_str());
    real(r.topCutLength);
    real(r.bottomCutLength);
    real(stringerLength);
    real(r.topAllowance);
    real(r.bottomAllowance);
    whole(r.runFlag);
    text(TextField(r.customer));
    text(TextField(r.lot));
    text(TextField(r.subDiv));
    text(TextField(r.location));
    if (r.additionalSpace != 0.0f)
        real(r.additionalSpace);
    else
        text("*");
    text(TextField(r.notes1));
    line += TextField(r.notes2);
    line += '\n';
    return line;
}

} // namespace torvelix
