#pragma once
// The lines of a job file's text as a read meets them and a save writes them back: each
// line as it stands and as a text-mode read gives it, the header watched for, a line
// kept byte for byte, a record's line written with what followed its fields.

#include "batch/JobLine.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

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
std::string_view WithoutLineEnd(std::string_view raw);

// A line kept as it stood: its bytes, and the line end every line this program writes
// ends in ("\r\n"; a file written with them is copied byte for byte).
void PutKeptLine(std::string& out, std::string_view raw);

// A line as the list shows it: short, bytes that are not text as "\xNN".
std::string ShownLine(std::string_view content);

// A record's line as a save writes it: formatted with its length, what followed its
// fields (further fields, a comment) kept after them. A record of another cut type is
// kept as it stood.
void PutRecordLine(std::string& out, const BatchRecord& record, float length, std::string_view raw);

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

} // namespace torvelix
