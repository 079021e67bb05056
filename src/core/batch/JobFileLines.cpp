/*
 * Turns job lines into what a save or the list shows. PutRecordLine formats a Box or Miter Rise
 * record afresh and joins on the tail PastTheFields finds in the raw line, while a record of
 * another cut type goes through PutKeptLine.
 */
#include "batch/JobFileLines.h"

#include "util/CText.h"

namespace torvelix {

namespace {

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
        // Empty fields are not counted, as the parser does not count them, so "a,,b" holds two.
        // The tail starts at the 24th field's closing comma, or at the "[".
        if (comma > at && ++fields == 24)
            return content.substr(comma);
        at = comma + 1;
    }
    return {};
}

} // namespace

std::string_view WithoutLineEnd(std::string_view raw)
{
    if (!raw.empty() && raw.back() == '\n')
        raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    return raw;
}

void PutKeptLine(std::string& out, std::string_view raw)
{
    out += WithoutLineEnd(raw);
    out += "\r\n";
}

std::string ShownLine(std::string_view content)
{
    std::string shown;
    for (char c : content.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            shown += CFormat("\\x%02X", byte);
        else
            shown.push_back(c);
    }
    // The limit counts source bytes, before escapes lengthen them.
    if (content.size() > 80)
        shown += "...";
    return shown;
}

void PutRecordLine(std::string& out, const BatchRecord& record, float length, std::string_view raw)
{
    if (record.cutType != kBatchBox && record.cutType != kBatchMiterRise) {
        PutKeptLine(out, raw.empty() ? std::string_view(record.sourceLine) : raw);
        return;
    }
    std::string line = FormatJobLineWithLength(record, length);
    // Takes off the line feed so the tail can follow. The cut type check above matters here:
    // another type would format to an empty string, which pop_back must not get.
    line.pop_back();
    line += PastTheFields(WithoutLineEnd(raw));
    out += line;
    out += "\r\n";
}

} // namespace torvelix
