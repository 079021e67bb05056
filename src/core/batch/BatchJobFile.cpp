#include "batch/BatchJobFile.h"

#include "Session.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "util/CText.h"
#include "util/Limits.h"
#include "util/TextFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>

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
    const std::string upper = upperCase(token);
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

// Where a job line ends: at its first carriage return or line feed, or (withComment) at
// a "[" before them. Compared by hand: find_first_of looks each character up in the set
// with a call of its own, which was a sixth of reading a large file.
std::size_t JobLineEnd(std::string_view line, bool withComment)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r' || c == '\n' || (withComment && c == '['))
            return i;
    }
    return std::string_view::npos;
}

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
    return FromCharsWhole(number, value) ? value : cStrtol(std::string(number).c_str(), 10);
}

float ReadNumber(std::string_view token)
{
    const std::string_view number = LeadingNumber(token, false);
    double value = 0;
    return toFloat(FromCharsWhole(number, value) ? value : cStrtod(std::string(number).c_str()));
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
    if (upperCase(fields[0]) == "JOB")
        return true;
    return firstLine && fields.size() > 1 && upperCase(fields[1]) == "LAYOUT";
}

bool IsStar(std::string_view token) { return !token.empty() && token.front() == '*'; }

// Each line of a job file's text, in order: its number (from 1), its bytes as they stand
// (with its line end), the line as a text-mode read gives it ("\r\n" as "\n", ending at
// a NUL byte) and whether a NUL byte stands in it before any comment.
template <typename OnLine>
void ForEachRawJobLine(std::string_view text, OnLine onLine)
{
    std::string converted;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t length = feed == std::string_view::npos ? text.size() - at : feed + 1 - at;
        const std::string_view raw = text.substr(at, length);
        at += length;
        ++number;
        std::string_view line = raw;
        if (raw.size() >= 2 && raw[raw.size() - 2] == '\r' && raw.back() == '\n') {
            converted.assign(raw.substr(0, raw.size() - 2));
            converted.push_back('\n');
            line = converted;
        }
        bool nul = false;
        if (const std::size_t zero = line.find('\0'); zero != std::string_view::npos) {
            const std::size_t bracket = line.find('[');
            nul = bracket == std::string_view::npos || zero < bracket;
            line = line.substr(0, zero);
        }
        if (!onLine(number, raw, line, nul))
            return;
    }
}

// A line's bytes without its line end.
std::string_view WithoutLineEnd(std::string_view raw)
{
    if (!raw.empty() && raw.back() == '\n')
        raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    return raw;
}

// A line kept as it stood: its bytes, and the line end every line this program writes
// ends in ("\r\n"; a file written with them is copied byte for byte).
void PutKeptLine(std::string& out, std::string_view raw)
{
    out += WithoutLineEnd(raw);
    out += "\r\n";
}


// What follows a record's 24th field in its line (further fields, a comment): kept after
// the fields when the record is written back.
std::string_view PastTheFields(std::string_view content)
{
    std::size_t limit = content.size();
    for (std::size_t i = 0; i < content.size(); ++i)
        if (content[i] == '\r' || content[i] == '\n' || content[i] == '[' || content[i] == '\0') {
            limit = i;
            break;
        }
    std::size_t fields = 0;
    std::size_t at = 0;
    while (at < limit) {
        std::size_t comma = content.find(',', at);
        if (comma == std::string_view::npos || comma > limit)
            comma = limit;
        if (comma > at && ++fields == 24)
            return content.substr(comma);
        at = comma + 1;
    }
    return {};
}

// A line as the list shows it: short, bytes that are not text as "\xNN".
std::string ShownLine(std::string_view content)
{
    std::string shown;
    for (char c : content.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            shown += cformat("\\x%02X", byte);
        else
            shown.push_back(c);
    }
    if (content.size() > 80)
        shown += "...";
    return shown;
}

// A text field as it goes into a line: an empty one would vanish between two commas
// and shift every field after it, so it is written as "*".
const char* TextField(const std::string& text) { return text.empty() ? "*" : text.c_str(); }

} // namespace

namespace {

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

namespace {

// Follows a job file's lines for its header: which line is the first that holds
// anything, and the text of the first header line.
class JobHeaderWatch {
public:
    bool firstLine() const { return !m_content; }
    // True when the line is skipped (empty, a comment or a header).
    bool saw(std::string_view line, const JobLineParse& parse)
    {
        if (parse.header && !m_header) {
            // A second header (two files joined into one) is not written again.
            m_header = std::string(line.substr(0, JobLineEnd(line, false)));
        }
        if (parse.header || parse.result != JobLineResult::Skip)
            m_content = true;
        return parse.result == JobLineResult::Skip;
    }
    std::string text() const { return m_header.value_or(std::string()); }

private:
    bool m_content = false;
    std::optional<std::string> m_header;
};

} // namespace

BatchStore::BatchStore() : m_layouts(kMaxBatchLayouts) {}

void BatchStore::clear()
{
    header.clear();
    std::string().swap(fileText);
    fileLines.clear();
    refusedLines.clear();
    identity = {};
    for (Layout& layout : m_layouts)
        if (!layout.records.empty() || !layout.kept.empty())
            layout = Layout();
    m_layoutsInList = 0;
}

BatchStore::Layout* BatchStore::layoutAt(int layoutIndex) const
{
    if (layoutIndex < 0 || layoutIndex >= kMaxBatchLayouts)
        return nullptr;
    return &m_layouts[static_cast<std::size_t>(layoutIndex)];
}

bool BatchStore::add(const BatchRecord& record)
{
    Layout* layout = layoutAt(record.layout - 1);
    if (layout == nullptr || recordCount(record.layout - 1) >= kMaxLayoutRecords)
        return false;
    if (recordCount(record.layout - 1) == 0)
        ++m_layoutsInList;
    unpack(*layout);
    layout->records.push_back(record);
    return true;
}

bool BatchStore::addRead(const BatchRecord& record, std::string_view line)
{
    Layout* layout = layoutAt(record.layout - 1);
    if (layout == nullptr || recordCount(record.layout - 1) >= kMaxLayoutRecords)
        return false;
    if (!layout->records.empty())
        return add(record); // the layout is held as records already
    if (layout->kept.empty())
        ++m_layoutsInList;
    layout->kept.push_back({static_cast<std::uint32_t>(layout->lines.size()), record.runFlag});
    layout->lines.append(line.substr(0, JobLineEnd(line, false)));
    layout->lines.push_back('\n');
    return true;
}

namespace {

// Each kept line of a layout, in order.
template <typename Visit>
void forEachKeptLine(std::string_view lines, Visit visit)
{
    while (!lines.empty()) {
        const std::size_t feed = lines.find('\n');
        visit(lines.substr(0, feed));
        lines.remove_prefix(feed + 1);
    }
}

// A kept line read again gives the record it gave when the file was read (it was read
// then as a record, so it reads as one now).
BatchRecord keptRecord(std::string_view line);

} // namespace

void BatchStore::unpack(Layout& layout) const
{
    if (layout.kept.empty())
        return;
    layout.records.reserve(layout.kept.size());
    forEachKeptLine(layout.lines, [&](std::string_view line) { layout.records.push_back(keptRecord(line)); });
    std::string().swap(layout.lines);
    std::vector<Layout::Kept>().swap(layout.kept);
}

int BatchStore::recordCount(int layoutIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    return layout == nullptr ? 0 : static_cast<int>(layout->records.size() + layout->kept.size());
}

const std::vector<BatchRecord>& BatchStore::layout(int layoutIndex) const
{
    Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr) {
        m_empty.clear();
        return m_empty;
    }
    unpack(*layout);
    return layout->records;
}

std::vector<BatchRecord>& BatchStore::layout(int layoutIndex)
{
    return const_cast<std::vector<BatchRecord>&>(std::as_const(*this).layout(layoutIndex));
}

void BatchStore::forEachRecord(int layoutIndex, const std::function<void(const BatchRecord&)>& visit) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr)
        return;
    for (const BatchRecord& record : layout->records)
        visit(record);
    forEachKeptLine(layout->lines, [&](std::string_view line) { visit(keptRecord(line)); });
}

void BatchStore::shrinkToFit()
{
    for (Layout& layout : m_layouts) {
        layout.lines.shrink_to_fit();
        layout.kept.shrink_to_fit();
    }
}

void BatchStore::refreshCutNames()
{
    for (Layout& layout : m_layouts)
        for (BatchRecord& record : layout.records)
            RefreshCutNames(record);
}

int BatchStore::runFlag(int layoutIndex, int recordIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr || recordIndex < 0)
        return kRunFlagSkip;
    const std::size_t index = static_cast<std::size_t>(recordIndex);
    if (index < layout->records.size())
        return layout->records[index].runFlag;
    return index < layout->kept.size() ? layout->kept[index].runFlag : kRunFlagSkip;
}

BatchRecord BatchStore::record(int layoutIndex, int recordIndex) const
{
    const Layout* layout = layoutAt(layoutIndex);
    if (layout == nullptr || recordIndex < 0)
        return {};
    const std::size_t index = static_cast<std::size_t>(recordIndex);
    if (index < layout->records.size())
        return layout->records[index];
    if (index >= layout->kept.size())
        return {};
    const std::string_view lines(layout->lines);
    const std::size_t start = layout->kept[index].start;
    return keptRecord(lines.substr(start, lines.find('\n', start) - start));
}

int BottomCutCode(std::string_view name)
{
    const std::string upper = upperCase(name);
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
JobLineParse parseJobLine(std::string_view line, BatchRecord& record, bool firstLine, bool checkWritten)
{
    // The line ends at the first carriage return, line feed or "[" (a comment).
    const std::size_t end = JobLineEnd(line, true);
    std::string text(line.substr(0, end));
    const std::size_t lineEnd = JobLineEnd(line, false);
    const std::string_view whole = line.substr(0, lineEnd);
    if (whole.size() > kMaxJobLineLength)
        return {JobLineResult::FormatError, cformat("the line is longer than %zu characters", kMaxJobLineLength)};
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
        return {JobLineResult::FormatError, cformat("%zu of the %d fields", fields, kFieldCount)};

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
            return {JobLineResult::FormatError, cformat("%s is \"*\"", requiredNames[i])};

    r.job = textField(0);
    r.layout = IsStar(token(1)) ? 1 : ReadInt(token(1));
    if (r.layout < 1 || r.layout > kMaxBatchLayouts)
        return {JobLineResult::FormatError, cformat("layout %d is outside 1..%d", r.layout, kMaxBatchLayouts)};
    r.route = textField(2);
    r.cutType = ReadInt(token(3));
    r.boardLength = number(4, 0.0f);
    r.stringerType = 0; // PAIR when nothing matches
    for (std::size_t i = 0; i < kStringerTypeNames.size(); ++i)
        if (startsWithNoCase(token(5), kStringerTypeNames[i])) {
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
            appendFixed3(text, static_cast<double>(value));
            return text.size();
        };
        const std::size_t lengthDigits = digits(r.stringerLength);
        const std::size_t noLengthDigits = digits(kNoStringerLength);
        const std::size_t written =
            FormatJobLineWithLength(r, r.stringerLength).size() - lengthDigits + std::max(lengthDigits, noLengthDigits);
        if (written > kMaxJobLineLength + 1)
            return {JobLineResult::FormatError,
                    cformat("written back with its numbers in full, the line would be longer than %zu characters",
                            kMaxJobLineLength)};
    }
    record = std::move(r);
    return {JobLineResult::Filled, {}};
}

} // namespace

JobLineParse ParseJobLine(std::string_view line, BatchRecord& record, bool firstLine)
{
    return parseJobLine(line, record, firstLine, true);
}

namespace {

BatchRecord keptRecord(std::string_view line)
{
    BatchRecord record;
    parseJobLine(line, record, false, false);
    RefreshCutNames(record);
    return record;
}

} // namespace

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

JobFileResult ReadJobFile(const std::filesystem::path& path, BatchStore& store)
{
    store.clear();
    store.path = path;
    const TextFileRead read = ReadTextFile(path, kMaxJobFileBytes);
    if (!read.ok()) {
        // The message is left to the caller; the detail says which file and why.
        JobFileResult failed;
        failed.detail = FileErrorText(path, TextFileProblem(read, kMaxJobFileBytes));
        return failed;
    }
    JobFileResult result = ParseJobText(read.text, store);
    store.identity = IdentityOf(path, read.text);
    return result;
}

JobFileResult ParseJobText(std::string_view text, BatchStore& store)
{
    store.clear();
    store.fileText.assign(text);
    JobFileResult out;
    bool missingLength = false;
    bool bad = false;
    JobHeaderWatch header;
    const std::string_view kept(store.fileText);
    ForEachRawJobLine(kept, [&](int lineNumber, std::string_view raw, std::string_view line, bool nul) {
        BatchStore::FileLine place{static_cast<std::size_t>(raw.data() - kept.data()), raw.size()};
        auto refuse = [&](const std::string& job, const std::string& reason) {
            out.refused.push_back(job.empty() ? cformat("Line %d: %s; the record is not loaded.", lineNumber, reason.c_str())
                                              : cformat("Line %d, job %s: %s; the record is not loaded.", lineNumber,
                                                        job.c_str(), reason.c_str()));
            store.refusedLines.push_back({lineNumber, ShownLine(WithoutLineEnd(raw)), reason});
            store.fileLines.push_back(place);
            return true;
        };
        BatchRecord record;
        const JobLineParse parse = ParseJobLine(line, record, header.firstLine());
        // A NUL byte is no part of a job line: a line that reads as a record up to it (or
        // holds nothing before it) is refused and kept as it stands, never cut there.
        if (nul && parse.result != JobLineResult::FormatError)
            return refuse(parse.result == JobLineResult::Filled ? record.job : std::string(),
                          "the line holds a NUL byte");
        if (header.saw(line, parse)) {
            store.fileLines.push_back(place);
            return true;
        }
        if (parse.result == JobLineResult::Filled) {
            if (const std::string range = RecordRangeProblem(record); !range.empty())
                return refuse(record.job, range);
        }
        std::string problem = parse.problem;
        if (parse.result == JobLineResult::Filled && !store.addRead(record, line))
            problem = cformat("layout %d already holds %d records", record.layout, kMaxLayoutRecords);
        if (!problem.empty() || parse.result == JobLineResult::FormatError) {
            bad = true;
            out.message = "Incorrect File Format.";
            out.detail = cformat("Line %d: %s.", lineNumber, problem.c_str());
            return false;
        }
        place.layoutIndex = record.layout - 1;
        place.recordIndex = store.recordCount(record.layout - 1) - 1;
        store.fileLines.push_back(place);
        if (record.stringerLength == kNoStringerLength)
            missingLength = true;
        return true;
    });
    store.header = header.text();
    store.shrinkToFit();
    if (bad)
        return out;
    out.result = missingLength ? 2 : 1;
    return out;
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
        appendFixed3(line, static_cast<double>(value));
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

float ComputeStringerLength(Session& session, const BatchRecord& record)
{
    const PageJobsKept kept(session);
    LoadRecordIntoPage(session, record);
    // A record's length is that of its stringer at the start of the fixture, whatever
    // runs went before: the pins it avoids depend on where along the table it lies.
    PageJobs& pages = session.pages;
    const std::vector<float> boxY = pages.boxFixtureY;
    const std::vector<float> miterY = pages.miterFixtureY;
    for (size_t i = 0; i < session.stringer.fixtures.size(); ++i) {
        FixtureYPosition(pages.boxFixtureY, session.stringer, static_cast<int>(i)) = session.stringer.fixtures[i].y;
        FixtureYPosition(pages.miterFixtureY, session.stringer, static_cast<int>(i)) = session.stringer.fixtures[i].y;
    }
    float length = 0.0f;
    // Measure only: nothing is recorded for the preview, so nothing is left on it.
    const bool measureOnly = session.writer.measureOnly;
    session.writer.measureOnly = true;
    if (record.cutType == kBatchBox) {
        GenerateBoxOutline(session, session.pages.box, std::nullopt, true, true);
        length = GenerateBoxCutoffs(session, session.pages.box, std::nullopt, true, true, false, kBothCutoffs);
    } else if (record.cutType == kBatchMiterRise) {
        GenerateMiterRiseStringer(session, session.pages.miterRise, std::nullopt, true, true);
        length = session.writer.maxY;
    }
    session.writer.measureOnly = measureOnly;
    pages.boxFixtureY = boxY;
    pages.miterFixtureY = miterY;
    return length;
}

float StringerLengths::operator()(Session& session, const BatchRecord& r)
{
    auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    auto whole = [](int value) { return static_cast<std::uint32_t>(value); };
    const Key key{whole(r.cutType),      whole(r.stringerType),   whole(r.steps),
                  whole(r.topCut),       whole(r.bottomCut),      bits(r.rise),
                  bits(r.run),           bits(r.topCutLength),    bits(r.bottomCutLength),
                  bits(r.topAllowance),  bits(r.bottomAllowance), bits(r.additionalSpace)};
    const auto found = m_lengths.find(key);
    if (found != m_lengths.end()) {
        // The page's job is left set to the record, as computing it leaves it.
        LoadRecordIntoPage(session, r);
        return found->second;
    }
    const float length = ComputeStringerLength(session, r);
    m_lengths.emplace(key, length);
    return length;
}

std::string FormatJobLine(Session& session, const BatchRecord& record)
{
    if (record.cutType != kBatchBox && record.cutType != kBatchMiterRise)
        return {};
    return FormatJobLineWithLength(record, ComputeStringerLength(session, record));
}

namespace {

// A record's line as a save writes it: formatted with its length, what followed its
// fields (further fields, a comment) kept after them. A record of another cut type is
// kept as it stood.
void PutRecordLine(std::string& out, const BatchRecord& record, float length, std::string_view raw)
{
    if (record.cutType != kBatchBox && record.cutType != kBatchMiterRise) {
        PutKeptLine(out, raw.empty() ? std::string_view(record.sourceLine) : raw);
        return;
    }
    std::string line = FormatJobLineWithLength(record, length);
    line.pop_back();
    line += PastTheFields(WithoutLineEnd(raw));
    out += line;
    out += "\r\n";
}

} // namespace

std::string JobFileText(Session& session, const BatchStore& store)
{
    // What can have changed: every record's length, not only those of the layout that
    // ran, since the settings, the pages' materials or the fixture may differ from those
    // the file's lengths were computed with. So every length is computed afresh, as it
    // always was, but measure-only and once per distinct stringer (StringerLengths).
    StringerLengths lengths;
    std::string out;
    out.reserve(store.fileText.size() + store.fileText.size() / 8);
    std::vector<int> placed(kMaxBatchLayouts, 0);
    const std::string_view text(store.fileText);
    for (const BatchStore::FileLine& line : store.fileLines) {
        const std::string_view raw = text.substr(line.start, line.size);
        if (line.layoutIndex < 0 || line.recordIndex >= store.recordCount(line.layoutIndex)) {
            PutKeptLine(out, raw);
            continue;
        }
        int& done = placed[static_cast<std::size_t>(line.layoutIndex)];
        done = std::max(done, line.recordIndex + 1);
        const BatchRecord record = store.record(line.layoutIndex, line.recordIndex);
        PutRecordLine(out, record, lengths(session, record), raw);
    }
    // Records the file did not hold follow its lines, by layout.
    for (int index = 0; index < kMaxBatchLayouts; ++index)
        for (int r = placed[static_cast<std::size_t>(index)]; r < store.recordCount(index); ++r) {
            const BatchRecord record = store.record(index, r);
            PutRecordLine(out, record, lengths(session, record), {});
        }
    // The computation leaves nothing on the preview.
    BeginPreview(session);
    return out;
}

bool JobFileUnchanged(const BatchStore& store)
{
    return CurrentIdentity(store.path, kMaxJobFileBytes) == store.identity;
}

bool SaveJobFile(Session& session, BatchStore& store)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(store.path, error) || !JobFileUnchanged(store))
        return false;
    const std::string text = JobFileText(session, store);
    if (!WriteFileAtomically(store.path, text))
        return false;
    store.identity = IdentityOf(store.path, text);
    return true;
}

std::filesystem::path LengthsFilePath(const std::filesystem::path& jobFile)
{
    const std::string name = jobFile.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return {};
    return jobFile.parent_path() / (name.substr(0, dot) + "_Lengths." + name.substr(dot + 1));
}

LengthsFileResult WriteLengthsFile(Session& session, const std::filesystem::path& jobFile,
                                   const std::function<void(int done, int total)>& progress)
{
    LengthsFileResult out;
    const std::filesystem::path lengths = LengthsFilePath(jobFile);
    if (lengths.empty()) {
        out.message = "Can't open input file.";
        return out;
    }
    // Never blocks on a FIFO; a device or a folder is named for what it is.
    const TextFileRead read = ReadTextFile(jobFile, kMaxJobFileBytes);
    if (!read.ok()) {
        out.message = "Can't open input file.\n" + FileErrorText(jobFile, TextFileProblem(read, kMaxJobFileBytes));
        return out;
    }
    int total = 0;
    if (progress)
        ForEachTextLine(read.text, [&](int, std::string_view) { return ++total, true; });
    std::string content;
    content.reserve(read.text.size() + read.text.size() / 8);
    JobHeaderWatch header;
    StringerLengths computed; // a stringer that comes again is computed once
    // Every line that is not a record to compute is copied as it stands, in its place.
    ForEachRawJobLine(read.text, [&](int lineNumber, std::string_view raw, std::string_view line, bool nul) {
        if (progress)
            progress(lineNumber, total);
        BatchRecord record;
        const JobLineParse parse = ParseJobLine(line, record, header.firstLine());
        if (nul && parse.result != JobLineResult::FormatError) {
            out.refused.push_back(cformat("Line %d: the line holds a NUL byte; the record has no length.", lineNumber));
            PutKeptLine(content, raw);
            return true;
        }
        if (header.saw(line, parse)) {
            PutKeptLine(content, raw);
            return true;
        }
        if (parse.result == JobLineResult::FormatError) {
            out.formatError = cformat("Incorrect File Format.\nLine %d: %s.", lineNumber, parse.problem.c_str());
            return false;
        }
        // A record that cannot make a stair gets no length: it is copied as it was.
        if (const std::string range = RecordRangeProblem(record); !range.empty()) {
            out.refused.push_back(cformat("Line %d, job %s: %s; the record has no length.", lineNumber,
                                          record.job.c_str(), range.c_str()));
            PutKeptLine(content, raw);
            return true;
        }
        const bool computable = record.cutType == kBatchBox || record.cutType == kBatchMiterRise;
        PutRecordLine(content, record, computable ? computed(session, record) : 0.0f, raw);
        return true;
    });
    if (std::string why; !WriteFileAtomically(lengths, content, &why)) {
        out.message = "Can't open output file.\n" + why;
        return out;
    }
    BeginPreview(session);
    ShowPreview(session);
    out.written = true;
    out.path = lengths;
    out.message = cformat("Created %s.", lengths.string().c_str());
    return out;
}

void LoadRecordIntoPage(Session& session, const BatchRecord& record)
{
    StairJob* job = record.cutType == kBatchBox        ? &session.pages.box
                    : record.cutType == kBatchMiterRise ? &session.pages.miterRise
                                                        : nullptr;
    if (job == nullptr)
        return;
    job->stringerType = record.stringerType;
    job->stringersPerProgram = record.stringerType == 0 ? 2 : 1;
    job->rises = record.steps;
    job->riseHeight = record.rise;
    job->run = record.run;
    job->topCut = record.topCut;
    job->topAllowance = record.topAllowance;
    job->bottomAllowance = record.bottomAllowance;
    job->additionalSpace = record.additionalSpace;
    if (record.cutType == kBatchBox) {
        // A single code selects the entry of its name, a two-part code the entry of its
        // first part. A code 0 (a name that matched nothing) selects "REG", the page's
        // plain bottom, so the stringer is still cut and can be checked on the page.
        const int code = record.bottomCut;
        if (code >= 100 && code <= 104)
            job->bottomCut = code - 99;
        else if (code >= 200 && code <= 244)
            job->bottomCut = 1 + (code - 200) / 10;
        else
            job->bottomCut = kBoxBottomReg;
        job->bottomCode = code;
        job->offsetAmount = record.bottomCutLength;
    } else {
        job->bottomCut = record.bottomCut;
        session.stringer.topCutWidth = record.topCutLength; // the page's Fixed Top Width
    }
}

PageJobsKept::PageJobsKept(Session& session)
    : m_session(session)
    , m_box(session.pages.box)
    , m_miterRise(session.pages.miterRise)
    , m_topCutWidth(session.stringer.topCutWidth)
    , m_boxFixtureY(session.pages.boxFixtureY)
    , m_miterFixtureY(session.pages.miterFixtureY)
{
}

PageJobsKept::~PageJobsKept()
{
    PageJobs& pages = m_session.pages;
    m_box.fixture = pages.box.fixture;
    m_miterRise.fixture = pages.miterRise.fixture;
    pages.box = m_box;
    pages.miterRise = m_miterRise;
    m_session.stringer.topCutWidth = m_topCutWidth;
    pages.boxFixtureY = m_boxFixtureY;
    pages.miterFixtureY = m_miterFixtureY;
}

} // namespace torvelix
