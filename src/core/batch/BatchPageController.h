#pragma once
// The Batch Process page: a job file's stringers listed by layout, a layout chosen and
// previewed, stringers marked to run or skip, one stringer looked at or sent to its page
// for editing, the fixture chosen, the layout run and its labels printed. The window
// binds a list, a few buttons and a fixture list to it.

#include "batch/BatchJobFile.h"
#include "pages/JobVerdict.h"
#include "pages/Operator.h"
#include "pages/StairJob.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct Session;

// A line's colour follows its record's Run Flag.
enum class LineColour { Skip, Run, Finished }; // grey, red, blue
enum class LineCheck { Unchecked, Checked, Indeterminate };

// One line of the list; its text is the page's lineText (made when asked for: a file of
// 100,000 records is not held as its list's text too).
struct BatchListLine {
    LineColour colour = LineColour::Skip;
    LineCheck check = LineCheck::Unchecked;
    int layoutIndex = 0;
    int recordIndex = 0;
    // The record under the shop's code profile: the list's code column ("meets",
    // "FAILS", or empty when there is nothing to judge) and the verdict in words.
    std::string_view code;    // a text of the program's own
    std::string_view verdict; // the page's: valid until its list is built again
    // The record's Stringer Length is shorter than the board it needs (the selected
    // layout's lines, marked when it is previewed): lengthProblem says why.
    bool shortLength = false;
    // A record refused when the file was read (kept in the file as it stands): listed
    // after the layouts, grey, with its reason as its verdict; it has no record.
    bool refused = false;
};

// The widths of the list's text columns. The defaults cut the job to 12 characters, the
// top cut to 6 and the bottom cut to 13 and give no length; the page's own list is as
// wide as its longest names and shows each stringer's length.
struct BatchListWidths {
    int job = 12;
    int top = 6;
    int bottom = 13;
    bool length = false;

    // Wide enough for the record's job and cut names whole (up to 200 characters).
    void hold(const BatchRecord& record);
};

// The list line of a record: "%3s %-12s %5s %4s %2s %5s %5s %6s %13s" with the default
// widths; " %8.2f" of the stringer length added when the widths have the length column.
std::string FormatListLine(const BatchRecord& record, const BatchListWidths& widths = {});
// The two header lines over such lines: the column names, then their units.
std::vector<std::string> FormatListHeader(const BatchListWidths& widths);
// The record's verdict under the shop's code profile (a box or miter rise stringer).
JobVerdict RecordVerdict(Session& session, const BatchRecord& record);
// The lines of the Stringer Information dialog.
std::vector<std::string> StringerInformation(const BatchRecord& record);

// Hands the page's job back to the batch record it was loaded from (Return Stringer on
// the Box and Miter Rise pages) with the length of the page's last program, and shows
// the batch page. False, with a message, when the job cannot be kept in a record.
// The page's own job back in place of a batch record it was editing (box: the Box page,
// else the Miter Rise page); nothing when none was kept.
void GiveBackOwnJob(Session& session, bool box);

bool ReturnStringerToBatch(Session& session, Operator& op, StairJob& job, float stringerLength);

class BatchPageController {
public:
    // The page's first display: no job file, nothing selected.
    BatchPageController(Session& session, Operator& op);
    BatchPageController(const BatchPageController&) = delete;
    BatchPageController& operator=(const BatchPageController&) = delete;

    // While a lengths file is written: records done of all; empty without a window.
    std::function<void(int done, int total)> progress;

    // --- events ------------------------------------------------------------------------
    void activate();
    void leave();
    void browse();
    void selectLine(int line);
    // The operator clicked line's check box into state.
    void checkChanged(int line, LineCheck state);
    void edit();
    void fixtureChanged(int fixture);
    // True when the program, the job list and the job file were all written.
    bool run();
    void printLabels();
    // "Save Labels as PDF...": the last run's labels into a PDF.
    // The PDF written, if one was.
    std::optional<std::filesystem::path> saveLabelsAsPdf();
    // True when the Setup dialog ran (the fixture list may have changed).
    bool setup();
    // Lists file as Browse would list it (a planned job file just written).
    int openFile(const std::filesystem::path& file) { return openJobFile(file); }

    // --- what the window shows ---------------------------------------------------------
    const std::vector<BatchListLine>& lines() const { return m_lines; }
    // The text of a line of lines(): its record's fields in the list's columns.
    std::string lineText(int line) const;
    // Counts the builds of the list: the lines' texts change only with it.
    int listVersion() const { return m_listVersion; }
    // The column names and units over the lines.
    const std::vector<std::string>& headerLines() const { return m_header; }
    int selectedLine() const;
    const std::string& pathText() const { return m_pathText; }
    const std::string& layoutsInListText() const { return m_layoutsInList; }
    const std::string& layoutsRemainingText() const { return m_layoutsRemaining; }
    std::vector<std::string> fixtureNames() const;
    int fixture() const;
    // The Stringer Information lines of the selected line; empty when none is selected.
    std::vector<std::string> information() const;
    // What the last Run wrote, for the window's status line ("" before a Run wrote one),
    // its check's warnings named after a tab; after a Run that wrote nothing, what
    // stopped it.
    const std::string& runStatus() const { return m_runStatus; }
    // Why a line's record is marked short (empty for a line that is not).
    std::string lengthProblem(int line) const;

private:
    // Lists file's stringers in place of the old file's. Returns ReadJobFile's result
    // (1 listed, 2 without lengths, 0 not read; its message shown).
    int openJobFile(const std::filesystem::path& file);
    // The job file changed since it was read: read again, and the layout run from it when
    // the operator says so. True when that run wrote everything.
    bool jobFileChanged();
    void buildList();
    void updateChecks();
    void updateCounters();
    void previewSelectedLayout();
    BatchRecord* recordOf(int line);
    const BatchRecord* recordOf(int line) const;

    Session& m_session;
    Operator& m_operator;
    std::vector<BatchListLine> m_lines;
    BatchListWidths m_widths;         // the columns of the lines' texts
    int m_listVersion = 0;
    std::set<std::string> m_verdicts; // the texts the lines' verdicts name
    std::vector<std::string> m_header;
    std::string m_pathText;
    std::string m_layoutsInList;
    std::string m_layoutsRemaining;
    std::string m_runStatus;
    std::map<int, std::string> m_lengthProblems; // by line: the selected layout's short lengths
};

} // namespace torvelix
