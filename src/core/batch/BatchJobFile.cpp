#include "batch/BatchJobFile.h"

#include "shared/PageSession.h"
#include "batch/JobFileLines.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>
#include <system_error>

namespace torvelix {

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
            out.refused.push_back(job.empty() ? CFormat("Line %d: %s; the record is not loaded.", lineNumber, reason.c_str())
                                              : CFormat("Line %d, job %s: %s; the record is not loaded.", lineNumber,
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
            problem = CFormat("layout %d already holds %d records", record.layout, kMaxLayoutRecords);
        if (!problem.empty() || parse.result == JobLineResult::FormatError) {
            bad = true;
            out.message = "Incorrect File Format.";
            out.detail = CFormat("Line %d: %s.", lineNumber, problem.c_str());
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

std::string JobFileText(PageSession& session, const BatchStore& store)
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

bool SaveJobFile(PageSession& session, BatchStore& store)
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

} // namespace torvelix
