#pragma once
// The Batch Process page: a job file's stringers listed by layout, a layout chosen and
// previewed, stringers marked to run or skip, one stringer looked at or sent to its page
// for editing, the fixture chosen, the layout run and its labels printed. The window
// binds a list, a few buttons and a fixture list to it.

#include "batch/BatchJobFile.h"
#include "pages/Operator.h"
#include "pages/StairJob.h"

#include <functional>
#include <string>
#include <vector>

namespace torvelix {

struct Session;

// A line's colour follows its record's Run Flag.
enum class LineColour { Skip, Run, Finished }; // grey, red, blue
enum class LineCheck { Unchecked, Checked, Indeterminate };

struct BatchListLine {
    std::string text;
    LineColour colour = LineColour::Skip;
    LineCheck check = LineCheck::Unchecked;
    int layoutIndex = 0;
    int recordIndex = 0;
};

// The list line of a record: "%3s %-12s %5s %4s %2s %5s %5s %6s %13s".
std::string FormatListLine(const BatchRecord& record);
// The lines of the Stringer Information dialog.
std::vector<std::string> StringerInformation(const BatchRecord& record);

// Hands the page's job back to the batch record it was loaded from (Return Stringer on
// the Box and Miter Rise pages) with the length of the page's last program, and shows
// the batch page. False, with a message, when the job cannot be kept in a record.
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
    // True when a program was written.
    bool run();
    void printLabels();
    // "Save Labels as PDF...": the last run's labels into a PDF.
    void saveLabelsAsPdf();
    // True when the Setup dialog ran (the fixture list may have changed).
    bool setup();

    // --- what the window shows ---------------------------------------------------------
    const std::vector<BatchListLine>& lines() const { return m_lines; }
    int selectedLine() const;
    const std::string& pathText() const { return m_pathText; }
    const std::string& layoutsInListText() const { return m_layoutsInList; }
    const std::string& layoutsRemainingText() const { return m_layoutsRemaining; }
    std::vector<std::string> fixtureNames() const;
    int fixture() const;
    // The Stringer Information lines of the selected line; empty when none is selected.
    std::vector<std::string> information() const;

private:
    void buildList();
    void updateChecks();
    void updateCounters();
    void previewSelectedLayout();
    BatchRecord* recordOf(int line);
    const BatchRecord* recordOf(int line) const;

    Session& m_session;
    Operator& m_operator;
    std::vector<BatchListLine> m_lines;
    std::string m_pathText;
    std::string m_layoutsInList;
    std::string m_layoutsRemaining;
};

} // namespace torvelix
