#pragma once
// The records of a batch job file by layout, and the file's lines as they were read.

#include "batch/BatchRecord.h"
#include "util/FileCommit.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// The records of one job file by layout. Only the layouts that hold records take
// memory: a file of a few stringers costs a few records, not the whole 500 x 500 table.
// A record read from a file is kept as its line (about a fifth of the record's size)
// until its layout is asked for to be changed (layout()); from then on that layout is
// held as records, so that what a caller changes stays. The const readers (records,
// forEachRecord, record, runFlag) read a layout as it is held and never change how it
// is held, for the passes over the whole file (the list, the save).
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
    // The layout's records, to read or change: a layout kept as lines is unpacked into
    // records first. An index outside gives an empty list, emptied again at each call.
    std::vector<BatchRecord>& layout(int layoutIndex);
    // A copy of the layout's records, as layout() would give them.
    std::vector<BatchRecord> records(int layoutIndex) const;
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
    Layout* layoutAt(int layoutIndex);
    const Layout* layoutAt(int layoutIndex) const;
    static void unpack(Layout& layout);

    std::vector<Layout> m_layouts;
    std::vector<BatchRecord> m_outside; // what layout() gives for an index outside
    int m_layoutsInList = 0;
};

} // namespace torvelix
