#pragma once
// One line of a batch job file: its fields read into a record, the record written back
// into a line, and the code tables that name the cuts.

#include "batch/BatchRecord.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace torvelix {

// The code of a box bottom cut name ("CSFWN" 100 ... "NONE/NONE" 244), matched whole
// and without regard to case; 0 when it names no cut.
int BottomCutCode(std::string_view name);
// The names of the code tables; empty for a code that has no name.
std::string TopCutName(int cutType, int code);
std::string BottomCutName(int cutType, int code);

// The record's cut names from its codes; a name read from the file that matched no code
// (the code is then 0) is kept as it was read.
void RefreshCutNames(BatchRecord& record);
// The names of the stringer types: "PAIR", "LH", "RH"; empty for another value.
std::string StringerTypeName(int stringerType);

enum class JobLineResult : int { Filled = 0, FormatError = 1, Skip = 2 };

struct JobLineParse {
    JobLineResult result = JobLineResult::Skip;
    std::string problem; // what is wrong with a line that gives a format error
    bool header = false; // a skipped line that names the columns
};

// One line of a job file into record. The record's cut names are filled in from the
// code tables (or, for a name that matched nothing, kept as they were read).
// A header line is skipped: one whose first field is the word "Job" alone (any case,
// blanks around it ignored), or, when firstLine says it is the file's first line that
// is neither empty nor a comment, one whose Layout field is the word "Layout". A job
// named JOB-1041 is a record like any other.
JobLineParse ParseJobLine(std::string_view line, BatchRecord& record, bool firstLine = false);

// A line read once and kept (it was read then as a record, so it reads as one now):
// the record it gave, its cut names from its codes.
BatchRecord RecordOfKeptLine(std::string_view line);

// Where a job line ends: at its first carriage return or line feed, or (withComment) at
// a "[" before them; npos when it holds neither.
std::size_t JobLineEnd(std::string_view line, bool withComment);

// The first value of a Box or Miter Rise record beyond its range, as a sentence without
// its full stop ("Rise must be between 1 and 24 inches"); "" when every value may stand.
std::string RecordRangeProblem(const BatchRecord& record);

// The record's line with the given Stringer Length, ending in a line feed; empty for a
// record whose Cut Type is neither 0 nor 1.
std::string FormatJobLineWithLength(const BatchRecord& record, float stringerLength);

} // namespace torvelix
