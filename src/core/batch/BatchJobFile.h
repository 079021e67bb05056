#pragma once
// Batch job files: comma-separated lines, one stringer each, grouped into numbered
// layouts that are cut together on the table. The store holds what a file read; the
// writer puts it back with freshly computed stringer lengths.

#include "pages/StairJob.h"
#include "util/FileCommit.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct Session;

// A Stringer Length of 1e8 means that no length has been computed.
inline constexpr float kNoStringerLength = 100000000.0f;
inline constexpr int kMaxBatchLayouts = 500;
inline constexpr int kMaxLayoutRecords = 500;
// A job line holds at most this many characters (line end not counted).
inline constexpr std::size_t kMaxJobLineLength = 254;

enum BatchCutType : int { kBatchBox = 0, kBatchMiterRise = 1 };
enum BatchRunFlag : int { kRunFlagSkip = 0, kRunFlagRun = 1, kRunFlagFinished = 2 };

struct BatchRecord {
    std::string job = "*";
    int layout = 1; // 1-based
    std::string route = "*";
    int cutType = kBatchBox;
    float boardLength = 0.0f; // feet
    int stringerType = 0;     // 0 PAIR, 1 LH, 2 RH
    float rise = 0.0f;
    float run = 0.0f;
    int steps = 0;
    int topCut = 0;
    std::string topCutName;
    int bottomCut = 0;
    std::string bottomCutName;
    float stringerLength = kNoStringerLength;
    float topCutLength = 0.0f;    // miter rise: Fixed Top Width
    float bottomCutLength = 0.0f; // box: Offset Amount
    float topAllowance = 0.0f;
    float bottomAllowance = 0.0f;
    int runFlag = kRunFlagRun;
    std::string customer = "*";
    std::string lot = "*";
    std::string subDiv = "*";
    std::string location = "*";
    float additionalSpace = 0.0f; // gap left after this stringer along the table
    std::string notes1 = "*";
    std::string notes2 = "*";
    // The line as it was read (without its line end): a record of a cut type this
    // program does not cut is written back exactly so.
    std::string sourceLine;
};

// The records of one job file by layout. Only the layouts that hold records take
// memory: a file of a few stringers costs a few records, not the whole 500 x 500 table.
// A record read from a file is kept as its line (about a fifth of the record's size)
// until its layout is asked for; a layout asked for is held as records from then on,
// so that what a caller changes stays. forEachRecord and runFlag read a layout without
// that, for the passes over the whole file (the list, the save).
class BatchStore {
public:
    BatchStore();

    // Every layout emptied, the layouts-in-list count 0.
    void clear();
    // The record as the next one of its layout. False (nothing stored) when its layout
    // is outside 1..500 or that layout already holds 500 records.
    bool add(const BatchRecord& record);
    // The same for a record ParseJobLine read from line, kept as the line.
    bool addRead(const BatchRecord& record, std::string_view line);

    // By layout index (layout number - 1), 0..499; an index outside is an empty layout.
    int recordCount(int layoutIndex) const;
    const std::vector<BatchRecord>& layout(int layoutIndex) const;
    std::vector<BatchRecord>& layout(int layoutIndex);
    // Each record of the layout, in order, as layout() would give it.
    void forEachRecord(int layoutIndex, const std::function<void(const BatchRecord&)>& visit) const;
    // The Run Flag of one record (kRunFlagSkip for a record that is not there).
    int runFlag(int layoutIndex, int recordIndex) const;
    // One record as layout() would give it (an empty record for one that is not there).
    BatchRecord record(int layoutIndex, int recordIndex) const;
    // How many layouts hold records.
    int layoutsInList() const { return m_layoutsInList; }
    // Every record's cut names from its codes, as RefreshCutNames gives them (a record
    // kept as its line is given them whenever it is read from it).
    void refreshCutNames();
    // Gives back what the kept lines reserved beyond their size (after a read).
    void shrinkToFit();

    std::filesystem::path path; // the open job file
    // The job file's header line as it was read (no line end); empty when the file had
    // none. It is written back in its place, as every line the save does not change.
    std::string header;

    // The file as it was read, line by line: each line is a record of the store (by
    // layout index and record index) or a line kept as it stood (a comment, a blank
    // line, the header, a refused record), written back byte for byte in its place.
    struct FileLine {
        std::size_t start = 0; // in fileText, with its line end
        std::size_t size = 0;
        int layoutIndex = -1;  // -1: kept as it stood
        int recordIndex = -1;
    };
    std::string fileText;
    std::vector<FileLine> fileLines;
    // The records refused at read (a value beyond its range, a NUL byte), kept in the
    // file as they stand and shown in the list with their reason.
    struct RefusedLine {
        int lineNumber = 0;
        std::string shown;  // the line's text, bytes that are not text as "\xNN"
        std::string reason; // "Rise must be between 1 and 24 inches"
    };
    std::vector<RefusedLine> refusedLines;
    // The job file as it was read: a save goes ahead only while it is still that file.
    FileIdentity identity;

private:
    struct Layout {
        std::vector<BatchRecord> records; // the records asked for, and those added
        // The lines of the records not yet asked for, each ending in a line feed, with
        // where each starts and its Run Flag; records is empty while lines are kept.
        struct Kept {
            std::uint32_t start; // a layout's lines are at most 500 x 256 characters
            int runFlag;
        };
        std::string lines;
        std::vector<Kept> kept;
    };
    Layout* layoutAt(int layoutIndex) const;
    void unpack(Layout& layout) const;

    // Unpacking a layout changes how it is held, not what it holds: const readers do it.
    mutable std::vector<Layout> m_layouts;
    mutable std::vector<BatchRecord> m_empty;
    int m_layoutsInList = 0;
};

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

// The first value of a Box or Miter Rise record beyond its range, as a sentence without
// its full stop ("Rise must be between 1 and 24 inches"); "" when every value may stand.
std::string RecordRangeProblem(const BatchRecord& record);

// Reads path into store (emptied first; store.path becomes path). A file that cannot
// be opened (or is not a regular file, or is larger than 64 MB) gives 0 and no message; a bad line gives 0 with "Incorrect File Format."
// and keeps the records before it.
JobFileResult ReadJobFile(const std::filesystem::path& path, BatchStore& store);
// The same from a job file's text (store.path is left as it is).
JobFileResult ParseJobText(std::string_view text, BatchStore& store);

// The record's line with the given Stringer Length, ending in a line feed; empty for a
// record whose Cut Type is neither 0 nor 1.
std::string FormatJobLineWithLength(const BatchRecord& record, float stringerLength);
// The record's Stringer Length computed by its kind's generators, measure-only (the
// same geometry, placement and pin avoidance, nothing recorded for the preview).
// Leaves the page's job set to the record.
float ComputeStringerLength(Session& session, const BatchRecord& record);

// Stringer lengths over one pass of a file (a lengths file, a save): a stringer that
// comes again (the same kind, type, rises, rise, run, cuts, cut lengths, allowances
// and space) has the same length while the settings, materials and fixture stay as
// they are, so each distinct one is computed once.
class StringerLengths {
public:
    float operator()(Session& session, const BatchRecord& record);

private:
    using Key = std::array<std::uint32_t, 12>;
    std::map<Key, float> m_lengths;
};
// The record's line with a freshly computed Stringer Length; empty for a record whose
// Cut Type is neither 0 nor 1.
std::string FormatJobLine(Session& session, const BatchRecord& record);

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

// The lengths file of a job file: the name split at its last "." into a_Lengths.csv.
// Empty when the name has no "." or nothing after it.
std::filesystem::path LengthsFilePath(const std::filesystem::path& jobFile);

struct LengthsFileResult {
    bool written = false;
    std::filesystem::path path;
    std::string message; // "Created %s.", "Can't open input file." or "Can't open output file."
    std::string formatError; // "Incorrect File Format." and its line, when a line was bad
    // Records left without a length for a value beyond its range (copied as they were).
    std::vector<std::string> refused;
};
// Copies jobFile into its lengths file with every record's length computed.
// progress, when set, is told after each line how many of the file's lines are done.
LengthsFileResult WriteLengthsFile(Session& session, const std::filesystem::path& jobFile,
                                   const std::function<void(int done, int total)>& progress = {});

// Sets the Box page's job (Cut Type 0) or the Miter Rise page's job (Cut Type 1) from
// the record; other cut types change nothing.
void LoadRecordIntoPage(Session& session, const BatchRecord& record);

// The Box and Miter Rise pages' own jobs (and the Fixed Top Width a miter rise record
// sets, and their start Y on each fixture) while the batch cuts its records through
// them: taken when made, put back when gone. The fixture stays as the batch page chose it, which the pages share with it.
class PageJobsKept {
public:
    explicit PageJobsKept(Session& session);
    ~PageJobsKept();
    PageJobsKept(const PageJobsKept&) = delete;
    PageJobsKept& operator=(const PageJobsKept&) = delete;

private:
    Session& m_session;
    StairJob m_box;
    StairJob m_miterRise;
    float m_topCutWidth;
    // The pages' start Y on each fixture: a layout generated through the pages moves
    // them along the table, and the pages' own jobs start where the operator left them.
    std::vector<float> m_boxFixtureY;
    std::vector<float> m_miterFixtureY;
};

} // namespace torvelix
