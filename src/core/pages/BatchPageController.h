#pragma once
// The Batch Process page: a job file's stringers listed by layout, a layout chosen and
// previewed, stringers marked to run or skip, one stringer looked at or sent to its page
// for editing, the fixture chosen, the layout run and its labels printed. The window
// binds a list, a few buttons and a fixture list to it.

#include "batch/BatchJobFile.h"
#include "batch/BatchSession.h"
#include "batch/WindowCalls.h"
#include "pages/BatchList.h"
#include "pages/BatchSettingsFlow.h"
#include "batch/ReturnStringer.h"
#include "shared/Operator.h"
#include "job/StairJob.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct PageSession;
class FileCommit;

class BatchPageController {
public:
    // The page's first display: no job file, nothing selected. window: what the window
    // (or the command line) does for the page; it outlives the controller.
    BatchPageController(PageSession& session, WindowCalls& window, Operator& op);
    ~BatchPageController();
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
    // True when the program, the job list and the job file were all written. A layout of
    // one stringer longer than the table is offered in two settings: setting 1 is
    // written, and the next Run of the layout writes setting 2 (BatchSettingsFlow.h).
    bool run();
    // The command line's --setting 1|2: that setting of the selected layout, planned
    // afresh and written as asked (setting 2 marks the layout Finished).
    bool runSetting(int setting);
    // The command line's --settings: the selected layout's two settings planned, checked
    // and proven, nothing written; none when its Run refused it (its message said).
    const std::optional<LayoutSettings>& planSettings();
    // The plan of the setting a Run wrote last (none before one), and which it was.
    const std::optional<LayoutSettings>& settingsWritten() const { return m_settings.lastWritten(); }
    int settingWritten() const { return m_settings.lastSetting(); }
    // The two settings of layoutIndex, for its drawing: the plan whose setting 2 awaits,
    // or the one whose settings were written last; none for a layout cut in one.
    const LayoutSettings* settingsOf(int layoutIndex) const;
    void printLabels();
    // "Save Labels as PDF...": the last run's labels into a PDF.
    // The PDF written, if one was.
    std::optional<std::filesystem::path> saveLabelsAsPdf();
    // True when the Setup dialog ran (the fixture list may have changed).
    bool setup();
    // Lists file as Browse would list it (a planned job file just written).
    int openFile(const std::filesystem::path& file) { return openJobFile(file); }

    // --- what the window shows ---------------------------------------------------------
    // The job file listed, its selection and the last Run.
    BatchSession& batch() { return m_batch; }
    const BatchSession& batch() const { return m_batch; }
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
    // While the selected layout's setting 2 awaits: "Setting 2 of 2 of layout 1: slide
    // the board …"; empty otherwise.
    std::string settingsLine() const;
    // The Run button's text: "Run Setting 2" while the selected layout's setting 2
    // awaits, else "Run".
    std::string runLabel() const;

private:
    // Lists file's stringers in place of the old file's. Returns ReadJobFile's result
    // (1 listed, 2 without lengths, 0 not read; its message shown).
    int openJobFile(const std::filesystem::path& file);
    // The job file changed since it was read: read again, and the layout run from it when
    // the operator says so. True when that run wrote everything.
    bool jobFileChanged();
    // What a Run staged, to be put in place with the job list and (when it marks the
    // layout Finished) the job file.
    struct Staged {
        std::filesystem::path program;
        int stringers = 0;
        int boards = 0;
        int labelCopies = 0;
        bool marksFinished = true; // a layout cut whole; false for setting 1 of 2
        int setting = 0;           // 1 or 2 of two settings; 0 one setting
    };
    // The job list and job file staged with the run's files, all put in place, the
    // layout marked, the status set and the run's after-steps taken.
    bool putInPlace(FileCommit& commit, const Staged& staged);
    // Writes setting (1 or 2) of the flow's plan.
    bool writeSetting(int setting);
    void buildList();
    void updateChecks();
    void updateCounters();
    void previewSelectedLayout();
    BatchRecord* recordOf(int line);
    const BatchRecord* recordOf(int line) const;

    PageSession& m_session;
    WindowCalls& m_window;
    Operator& m_operator;
    BatchSession m_batch;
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
    BatchSettingsFlow m_settings;                // a layout cut in two settings
    BatchSettingsFlow::Ask m_ask = BatchSettingsFlow::Ask::Offer;
};

} // namespace torvelix

