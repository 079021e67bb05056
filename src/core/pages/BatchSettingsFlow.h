#pragma once
// A batch layout of one stringer (or one pair) longer than the table, cut in two settings
// of its board: planned, checked and proven as a page's stringer is (PageSettings.h),
// each stringer measured on the two-setting board against its record, and written
// setting 1 first, setting 2 after the slide: never setting 2 before setting 1, nor a
// setting twice unasked.
//
// The records stay marked Run until setting 2 is written: a run that stops after setting
// 1 (the window closed, the command line's setting 2 not yet asked for) leaves the
// stringer in the list and the job file as one still to cut, never as one cut. Only
// setting 2's Run marks the layout Finished and saves the job file.

#include "batch/BatchGenerate.h"
#include "pages/PageSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct Session;
struct PageSession;
class Operator;
class FileCommit;

// A layout's two settings, as planned from its one-setting program.
struct LayoutSettings {
    PageSettings settings;   // the plan, each setting's check, the proof
    int layoutIndex = -1;
    int record = -1;         // the stringer's index in the layout
    int fixture = -1;
    double boardLength = 0.0;
    std::string program;     // the one-setting program the plan was made from
    int stringers = 0;
    int boards = 0;

    bool ok() const { return settings.ok(); }
};

// The board sentence of the layout's stringer: "This stringer needs 222.931 in of board;
// the table holds 190.000 in above the fixture."
std::string LayoutBoardSentence(const Session& session, double boardLength, int fixture);

// Plans made (a Run's generated, joined and checked program) in two settings, checks
// both on the shop's machine, proves them by the cut simulation on the layout's boards,
// and measures each stringer on the two-setting board against its record. boardLength:
// the board the stringer needs, as its length is computed.
LayoutSettings PlanLayoutSettings(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  int fixture, const LongLayoutProgram& made, double boardLength);

// The labels of the layout's stringers to cut, each with a row naming the setting and
// the slide.
std::string LayoutSettingLabels(const std::vector<BatchRecord>& layout, int setting, double slide);

// Where the batch page's two-setting cut stands.
class BatchSettingsFlow {
public:
    // What the operator asked for: the window's Run (offered, setting 1 then 2), or the
    // command line's one setting, or its plan only.
    enum class Ask { Offer, Setting1, Setting2, PlanOnly };

    // The Run's hook: a layout of one stringer longer than the table planned (after Yes
    // to the offer, in the window) and taken in two settings; refused with the operator
    // told when its plan does not hold.
    LongLayoutHook hook(PageSession& session, Operator& op, const std::vector<BatchRecord>& layout, int layoutIndex,
                        int fixture, Ask ask);

    // Setting 1 is written and setting 2 not yet: the layout whose board waits on the table.
    bool awaitsSetting2() const { return m_written == 1 && m_plan; }
    int layoutIndex() const { return m_plan ? m_plan->layoutIndex : -1; }
    const std::optional<LayoutSettings>& plan() const { return m_plan; }
    // The plan the last hook made (a plan-only ask keeps it here, written or not).
    const std::optional<LayoutSettings>& planned() const { return m_planned; }
    // The plan of the setting written last, and which setting that was (0: none yet).
    const std::optional<LayoutSettings>& lastWritten() const { return m_last; }
    int lastSetting() const { return m_lastSetting; }
    // "Setting 2 of 2: slide the board … Then Run writes setting 2." while setting 2 awaits
    // for layoutIndex; empty otherwise.
    std::string nextLine(int layoutIndex) const;
    // What a setting's Run stages before the job list and the job file join it.
    struct Staged {
        std::filesystem::path program;
        int stringers = 0;
        int boards = 0;
        int labelCopies = 0;     // 0: no labels
        std::string instruction; // the slide
    };
    // Stages setting (1 or 2) of the plan into commit: the program where a Run writes
    // (the save dialog, or the controller's program) and the labels, and makes its check
    // the one the preview shows. Setting 2 of the flow's plan is staged only while the
    // layout on fixture still makes the program setting 1 was planned from. None when
    // nothing is to be written (the operator told, status set where it says why).
    std::optional<Staged> stage(PageSession& session, Operator& op, const std::vector<BatchRecord>& layout,
                                int setting, int fixture, FileCommit& commit, std::string& status);
    // The plan just taken becomes the one written from; setting is the one now written.
    void written(int setting);
    void restart();
    // Whether the layout's program on fixture is still the one setting 1 was planned
    // from (its records, the fixture and the settings unchanged): generated again and
    // compared.
    bool unchanged(PageSession& session, const std::vector<BatchRecord>& layout, int fixture) const;

private:
    std::optional<LayoutSettings> m_planned; // by the last hook
    std::optional<LayoutSettings> m_plan;    // the one setting 1 was written from
    int m_written = 0;                       // the last setting written of m_plan
    std::optional<LayoutSettings> m_last;    // the plan of the setting written last
    int m_lastSetting = 0;
};

} // namespace torvelix
