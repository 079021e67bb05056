#pragma once
// One layout of a job file cut in one program: every stringer to run is generated into
// program files of its own (placed one after another along the table), then the files
// are joined, framed by the load line and the vacuum zones, into the output program.
// The same walk without files draws the layout on the preview.

#include "batch/BatchJobFile.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct Session;
class Operator;

// The program files of one stringer.
enum BatchFile : int { kStrFile, kBcutFile, kBcut2File, kTcutFile, kAcutFile, kMcutFile, kBatchFileKinds };

// "str%d.tap", "bcut%d.tap", "bcutb%d.tap", "tcut%d.tap", "acut%d.tap", "mcut%d.tap" for
// the record's index in its layout. The second bottom cut-off has a letter of its own:
// "bcut2%d" would name record 20's first bottom cut-off for record 0.
std::string BatchFileName(BatchFile kind, int recordIndex);

// What generating a layout wrote, by record index (an empty path: no such file).
struct LayoutFiles {
    std::vector<std::array<std::filesystem::path, kBatchFileKinds>> names;
    int stringers = 0; // stringers generated
    int boards = 0;    // boards they take (2 for a pair)
    std::filesystem::path unwritten; // the first file that could not be written whole
    // Why, when the writer refused one of its numbers (empty: the file could not be
    // written, a full disk or a folder that takes no file).
    std::string unwrittenRefusal;
    // The text of each file written, by path: joined from here instead of being read
    // back from the files.
    std::map<std::string, std::string> texts;
};

// Generates the layout's records whose Run Flag is Run, placed from fixture's own Y
// along the table. With folder set, each stringer's program files are written there
// and, with labels set, its label is added to labels; without a folder only the
// preview is drawn. Sets both pages' fixture to fixture; leaves the pages' Y positions
// after the last stringer.
LayoutFiles GenerateLayout(Session& session, const std::vector<BatchRecord>& layout, int fixture,
                           const std::optional<std::filesystem::path>& folder, std::string* labels);

// The layout drawn on the preview (nothing written).
void PreviewLayout(Session& session, const std::vector<BatchRecord>& layout, int fixture);

// The output program: framing, then the files in join order (every miter cut, every
// stringer routing, then each record's cut-offs), written atomically. An empty message
// when it was written; otherwise the message, and nothing written.
std::string JoinLayoutProgram(const Session& session, const std::vector<BatchRecord>& layout,
                              const LayoutFiles& files, const std::filesystem::path& output);

// The output program's text as JoinLayoutProgram writes it; an empty message when every
// program file was read, otherwise the message.
// With spans, each file joined adds its record index and the program lines it holds
// (from its first line up to, not including, the line after its last).
struct JoinedSpan {
    int record = 0;
    int firstLine = 1;
    int endLine = 1;
};
std::string JoinLayoutText(const Session& session, const std::vector<BatchRecord>& layout, const LayoutFiles& files,
                           std::string& program, std::vector<JoinedSpan>* spans = nullptr);

// One label of output.pnt (33 lines, "\n" line ends), dated day/month/year.
std::string FormatLabel(const BatchRecord& record, int day, int month, int year);

// A batch run of one layout, as the batch page's Run and the command line do it.
struct LayoutRunResult {
    bool produced = false;          // the output program was written
    std::filesystem::path program;
    int boards = 0;
    int stringers = 0;
    bool refusedByCheck = false; // the check found errors and the operator said No
};
// Generates and joins the layout into the program (the save dialog or the controller's
// stringer.tap), writing output.pnt and starting the label program when labels are
// printed. Tells the operator what went wrong; produced is false then, and nothing of
// the after-steps may follow.
LayoutRunResult RunLayoutProgram(Session& session, Operator& op, const std::vector<BatchRecord>& layout,
                                 int fixture);

} // namespace torvelix
