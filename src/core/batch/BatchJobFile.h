#pragma once
// Batch job files: comma-separated lines, one stringer each, grouped into numbered
// layouts that are cut together on the table. A read fills the store; a save puts it
// back with freshly computed stringer lengths. The line, the store, the lengths and the
// page jobs a record is cut through are each a file of their own, included here for
// the callers that work with the whole job file.

#include "batch/BatchRecord.h"
#include "batch/BatchStore.h"
#include "batch/JobLine.h"
#include "batch/PageJobsKept.h"
#include "batch/StringerLengths.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct Session;

// The outcome of reading or writing a job file, with what the operator is shown.
struct JobFileResult {
    int result = 0;      // ReadJobFile: 0 failure, 1 every record has a length, 2 some lack one
    std::string message; // "Incorrect File Format." or empty
    std::string detail;  // which line and why
    // Records refused for a value beyond its range, one sentence each ("Line 4, job
    // STAIR9: Rise must be between 1 and 24 inches; the record is not loaded."); the
    // rest of the file is read.
    std::vector<std::string> refused;
};

// Reads path into store (emptied first; store.path becomes path). A file that cannot
// be opened (or is not a regular file, or is larger than 64 MB) gives 0 and no message;
// a bad line gives 0 with "Incorrect File Format." and keeps the records before it.
JobFileResult ReadJobFile(const std::filesystem::path& path, BatchStore& store);
// The same from a job file's text (store.path is left as it is).
JobFileResult ParseJobText(std::string_view text, BatchStore& store);

// The job file's text from the store, every record's length recomputed: each line the
// save does not change (comments, blank lines, the header, refused records, records of
// other cut types, a record whose line comes out the same) exactly as it was read, in
// its place; a record's fields past the 24th and its comment kept after its fields.
std::string JobFileText(Session& session, const BatchStore& store);

// Whether store.path is still the file that was read into store (size, modification
// time and digest): a file another program saved meanwhile is not saved over.
bool JobFileUnchanged(const BatchStore& store);
inline constexpr const char* kJobFileChangedMessage =
    "The job file %s was changed by another program since it was read. Nothing was written.";

// Rewrites store.path from the store (JobFileText). Nothing is written (false) when the
// file no longer exists, is no longer the file that was read, or cannot be written.
bool SaveJobFile(Session& session, BatchStore& store);

} // namespace torvelix
