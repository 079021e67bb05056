#pragma once
// One layout of a job file cut in one program: every stringer to run is generated into
// program files of its own (placed one after another along the table), then the files
// are joined, framed by the load line and the vacuum zones, into the output program.
// The same walk without files draws the layout on the preview.

#include "batch/BatchJobFile.h"
#include "check/ProgramCheck.h"
#include "util/FileCommit.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvelix {

struct PageSession;
class Operator;
class FileCommit;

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
    // By record index: the preview records its stringer drew, [first, end) (first == end:
    // none), whose notes give the frame each stringer was cut in.
    std::vector<std::pair<size_t, size_t>> preview;
};

// Generates the layout's records whose Run Flag is Run, placed from fixture's own Y
// along the table. With folder set, each stringer's program files are written there
// and, with labels set, its label is added to labels; without a folder only the
// preview is drawn. Sets both pages' fixture to fixture; leaves the pages' Y positions
// after the last stringer.
// With aside set, the program files are written beside their names and handed to it,
// to be put in place with the run's other files; without, each is put in place as it is
// written.
LayoutFiles GenerateLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture,
                           const std::optional<std::filesystem::path>& folder, std::string* labels,
                           FileCommit* aside = nullptr);

// Whether name is one of the names a batch run gives its program files ("str0.tap",
// "bcutb12.tap", ...).
bool IsBatchFileName(std::string_view name);

// The layout drawn on the preview (nothing written).
void PreviewLayout(PageSession& session, const std::vector<BatchRecord>& layout, int fixture);

// The output program: framing, then the files in join order (every miter cut, every
// stringer routing, then each record's cut-offs), written atomically. An empty message
// when it was written; otherwise the message, and nothing written.
std::string JoinLayoutProgram(const PageSession& session, const std::vector<BatchRecord>& layout,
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
std::string JoinLayoutText(const PageSession& session, const std::vector<BatchRecord>& layout, const LayoutFiles& files,
                           std::string& program, std::vector<JoinedSpan>* spans = nullptr);

// One label of output.pnt (33 lines, "\n" line ends), dated day/month/year.
std::string FormatLabel(const BatchRecord& record, int day, int month, int year);
// The label dated today (the local date).
std::string FormatLabelToday(const BatchRecord& record);
// The label of a stringer cut in two settings: before its end, a row naming the setting
// and the slide between the two ("300,10,SETTING: 1 OF 2", "3180,10,SLIDE: 26.000 IN", "#").
std::string WithSettingRow(const std::string& label, int setting, double slide);

// Why the layout has nothing to cut: "Layout 2: every stringer is Finished — clear their
// marks to cut them again." (or none is marked Run); empty when a stringer is to run.
std::string NothingToRunMessage(const std::vector<BatchRecord>& layout, int layoutIndex);

// A stringer to run whose recorded Stringer Length is shorter than the board it needs
// on the fixture: the next stringer would be placed over it.
struct ShortStringerLength {
    int recordIndex = 0;
    float recorded = 0.0f; // the file's Stringer Length
    float computed = 0.0f; // the length the shop computes now, as a lengths file writes it
};
// The layout's stringers to run (box and miter rise) that are short on fixture.
std::vector<ShortStringerLength> ShortStringerLengths(PageSession& session, const std::vector<BatchRecord>& layout,
                                                      int fixture);
// "Layout 1, stringer 2 (MAPLE-12-MAIN): its Stringer Length is 0.000 in, but this shop
// computes 34.313 in for it ... Create the lengths again ..."
std::string ShortLengthMessage(const BatchRecord& record, const ShortStringerLength& shortLength);

// Why the layout cannot be cut as the job file gives it (nothing to run, or a stringer
// length too short), checked before anything is generated or written; empty when it can.
std::string LayoutRunRefusal(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                             int fixture);

// The program the layout's Run would write, generated into a scratch folder (removed
// again), checked on the shop's machine, cut out of the layout's boards and each stringer
// measured against its record, as the Run does (LayoutMeasure.h); nothing when the layout
// writes no program. The pages' jobs and places along the table stay as they were.
std::optional<CheckResult> CheckLayoutProgram(PageSession& session, const std::vector<BatchRecord>& layout,
                                              int fixture);

// A layout of one stringer (or one pair) whose program leaves the table, as its Run has
// made it (generated, joined, checked and cut out of its board): what a plan of its two
// settings is made from.
// (The hook is asked of every layout checked: record is -1 where the layout is not one
// stringer leaving the table, so that a Run asked for two settings refuses any other.)
struct LongLayoutProgram {
    int record = 0;                           // the stringer's index in the layout, or -1
    const LayoutFiles& files;
    const std::string& program;               // the one-setting program, joined
    const std::vector<JoinedSpan>& spans;
    const CheckResult& check;
};
// What the Run does with it: the one-setting program (the check's question, as any
// program with errors), or nothing more here (its two settings taken, or refused with
// the operator told).
enum class LongLayoutChoice { OneSetting, TwoSettings, Refused };
using LongLayoutHook = std::function<LongLayoutChoice(const LongLayoutProgram&)>;

// A batch run of one layout, as the batch page's Run and the command line do it.
struct LayoutRunResult {
    bool produced = false;          // the output program was made (and, with a commit, staged)
    bool twoSettings = false;       // the layout is to be cut in two settings: nothing staged
    std::filesystem::path program;
    int boards = 0;
    int stringers = 0;
    bool refusedByCheck = false; // the check found errors and the operator said No
    std::string refusal;         // why the layout was not generated (told the operator too)
    int labelCopies = 0;         // labels to print once the run's files are in place (0: none)
};
// Generates and joins the layout into the program (the save dialog or the controller's
// stringer.tap) and its labels (output.pnt when labels are printed). The program files,
// the program and the labels are written aside into commit, with the removal of the
// program files of earlier runs that this run does not write; the caller adds its own
// files and puts them all in place together. Tells the operator what went wrong;
// produced is false then, and nothing of the after-steps may follow.
// With longer set, a layout of one stringer whose program leaves the table is handed to
// it before the check's question; without, or when it answers OneSetting, the layout is
// named and the check's errors asked about.
LayoutRunResult RunLayoutProgram(PageSession& session, Operator& op, const std::vector<BatchRecord>& layout,
                                 int layoutIndex, int fixture, FileCommit& commit,
                                 const LongLayoutHook& longer = {});

// The message of a batch run's file that could not be written aside or put in place:
// the message the run gives for that file, then the file and the system's reason.
std::string BatchFileMessage(const PageSession& session, const CommitProblem& problem);

} // namespace torvelix
