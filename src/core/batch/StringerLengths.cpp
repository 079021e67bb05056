#include "batch/StringerLengths.h"

#include "shared/PageSession.h"
#include "batch/JobFileLines.h"
#include "batch/JobLine.h"
#include "batch/PageJobsKept.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <bit>
#include <optional>

namespace torvelix {

float ComputeStringerLength(PageSession& session, const BatchRecord& record)
{
    const PageJobsKept kept(session);
    LoadRecordIntoPage(session, record);
    // A record's length is that of its stringer at the start of the fixture (the runs'
    // own Y), whatever runs went before: the pins it avoids depend on where along the
    // table it lies.
    float length = 0.0f;
    // Measure only: nothing is recorded for the preview, so nothing is left on it.
    const bool measureOnly = session.writer.measureOnly;
    session.writer.measureOnly = true;
    if (record.cutType == kBatchBox) {
        const BoxOutlineProgram outline = GenerateBoxOutline(session, session.pages.box, {});
        length = GenerateBoxCutoffs(session, session.pages.box, outline.cut, {}).length;
    } else if (record.cutType == kBatchMiterRise) {
        // The miter line of stringer.ini carries the miter rise miter bit from here on.
        session.stringer.bits.miterRadius = session.stringer.miterRisePage.routerRadius;
        length = GenerateMiterRiseStringer(session, session.pages.miterRise, {}).length;
    }
    session.writer.measureOnly = measureOnly;
    return length;
}

float StringerLengths::operator()(PageSession& session, const BatchRecord& r)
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

std::filesystem::path LengthsFilePath(const std::filesystem::path& jobFile)
{
    const std::string name = jobFile.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return {};
    return jobFile.parent_path() / (name.substr(0, dot) + "_Lengths." + name.substr(dot + 1));
}

LengthsFileResult WriteLengthsFile(PageSession& session, const std::filesystem::path& jobFile,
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
            out.refused.push_back(CFormat("Line %d: the line holds a NUL byte; the record has no length.", lineNumber));
            PutKeptLine(content, raw);
            return true;
        }
        if (header.saw(line, parse)) {
            PutKeptLine(content, raw);
            return true;
        }
        if (parse.result == JobLineResult::FormatError) {
            out.formatError = CFormat("Incorrect File Format.\nLine %d: %s.", lineNumber, parse.problem.c_str());
            return false;
        }
        // A record that cannot make a stair gets no length: it is copied as it was.
        if (const std::string range = RecordRangeProblem(record); !range.empty()) {
            out.refused.push_back(CFormat("Line %d, job %s: %s; the record has no length.", lineNumber,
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
    out.message = CFormat("Created %s.", lengths.string().c_str());
    return out;
}

} // namespace torvelix
