#pragma once
// What the four stringer pages share: the job's fields, their checks and messages, the
// recompute on every change, and the Run that writes the program and the job list.
// A page's controller works on the text of its fields; the window binds widgets to it.

#include "check/StairMeasure.h"
#include "pages/NextProgram.h"
#include "pages/PageSettings.h"
#include "preview/PreviewRecorder.h"
#include "shared/Operator.h"
#include "shared/PageDescription.h"
#include "shared/PageFields.h"
#include "job/StairJob.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvelix {

// The Run's answer when its program could not be generated for the check.
inline constexpr const char* kUncheckedProgramMessage =
    "The program could not be checked: it is larger than the check reads (128 MB). Nothing was written.";

struct PageSession;
class FileCommit;

// The Setup dialog, behind the password when one is set ("Incorrect Password." for a
// wrong one). True when the dialog ran.
bool RunSetupBehindPassword(PageSession& session, Operator& op);

// A field whose text does not give a value the page can use, and what the operator is
// told about it ("Rise Height must be between 1 and 24 inches.").
struct FieldProblem {
    FieldId id;
    std::string message;
};

class StairPageController {
public:
    StairPageController(PageSession& session, Operator& op, StairJob& job, int pageIndex);
    virtual ~StairPageController();
    StairPageController(const StairPageController&) = delete;
    StairPageController& operator=(const StairPageController&) = delete;

    PageFields& fields() { return m_fields; }
    const StairJob& job() const { return m_job; }
    PageSession& session() { return m_session; }
    int pageIndex() const { return m_pageIndex; }
    // What the stair measure compares the job's finished board with (two settings measure theirs too).
    std::optional<StairDesign> jobStairDesign() const { return stairDesign(); }
    // The page's rows, checks and buttons.
    const PageDescription& description() const { return m_page; }

    // --- events (a page changes what its own description says) ----------------------
    virtual void activate();
    // False when the page must stay (its message has been shown).
    virtual bool leave();
    virtual void listChanged(FieldId id);
    virtual void editLeft(FieldId id);
    // True when a program was written.
    virtual bool run();
    // The program a Run would write, checked and cut into the preview's boards (the
    // session's check and simulation), without writing it or asking about its check: the
    // two-setting flow plans from it. None when the page's values make none (said).
    std::optional<std::string> programToPlan();
    // The program the Run writes next, as the last recompute generated and checked it
    // (none when it made none): a Run whose inputs are still those it was made from
    // writes this very text, without generating it again.
    const std::optional<NextProgram>& nextProgram() const { return m_next; }

    // --- two settings: a stringer longer than the table -----------------------------
    // The board sentence of the last recompute's program when it leaves the table, with
    // the offer: "This stringer needs 312.148 in of board; the table holds 190.000 in
    // above the fixture (Y 2.000 to 192.000). It can be cut in two settings." Empty when
    // it fits.
    std::string boardOffer() const;
    // The operator's choice to cut such a stringer in two settings; the next recompute
    // follows it.
    void chooseTwoSettings(bool chosen) { m_settingsChosen = chosen; }
    bool twoSettingsChosen() const { return m_settingsChosen; }
    // Whether setting 1 was written for the job as it stands (the choice is then kept).
    bool settingsUnderWay() const { return m_settingNext != 1; }
    // The setting the Run writes next while two settings are chosen: 1, 2, or 0 when both
    // are written (the Run asks before it starts again from setting 1).
    int nextSetting() const { return m_settingNext == 3 ? 0 : m_settingNext; }
    int lastWrittenSetting() const { return m_lastWritten; }
    // The two settings the recompute shows and the Run writes: planned from the job's
    // program, or setting 1's plan once setting 1 is written. None before any plan.
    const std::optional<PageSettings>& settingsPlan() const { return m_settingsPlan; }
    // The Run while two settings are chosen: the next setting written where a Run writes
    // (the program and the job list), never setting 2 before setting 1 nor a setting
    // twice unasked; then the setting after it is shown. True when a program was written.
    bool runSetting();
    // A recompute of the stringer's one program whatever is chosen (the drawing sheet
    // draws the whole stringer).
    void recomputeWholeStringer();

    virtual void setup();
    virtual void configure();
    virtual void buttonClicked(PageButton) {}
    // Whether the page shows the button (Return Stringer only for a job from the batch).
    virtual bool showsButton(PageButton) const { return false; }

    // --- the framework -------------------------------------------------------------
    virtual void FillControls();
    virtual bool ReadAndValidate();
    virtual void ReadSelections();
    virtual void ReadLengths();
    virtual void Recompute();

    // The field readers: the text passes CheckNumberText and is read into target, or
    // the field is refused with its message (the text and target stay as they are).
    bool ReadIntegerField(FieldId id, const char* label, bool isSigned, int& target);
    bool ReadRealField(FieldId id, const char* label, bool isSigned, float& target);

    // While held, a recompute reads the fields (with their messages) but neither checks
    // the program nor draws the preview: the command line enters every option, then its
    // Run generates the program.
    void holdPreview(bool held) { m_previewHeld = held; }
    bool previewHeld() const { return m_previewHeld; }

    // The field that does not read as a value the page can use, with its message; nothing
    // while every field reads. While a field is invalid the material length and the
    // preview are cleared and Run is refused; the job keeps the field's last valid value.
    const std::optional<FieldProblem>& invalidField() const { return m_invalid; }

    // Whether the last Run stopped at the check's errors (the operator answered No).
    bool refusedByCheck() const { return m_refusedByCheck; }
    // Why the material length stayed as it was although a field changed ("" when it
    // changed, or nothing did): the fixture pins set it.
    const std::string& lengthNote() const { return m_lengthNote; }

    // The name the page's messages give the field ("Rise Height").
    std::string fieldLabel(FieldId id) const;

    // The material length field after the last recompute or Run ("" when none).
    const std::string& materialLengthText() { return m_fields.text(FieldId::MaterialLength); }

protected:
    // Runs the page's generators for the file, or for the preview without one. False
    // when the program could not be written.
    virtual bool generate(const std::optional<std::filesystem::path>& file) = 0;
    // Before the page is left (and validated).
    virtual void onLeaving() {}
    // What the stair measure compares the finished board of the page's job with; none:
    // the stair is not measured.
    virtual std::optional<StairDesign> stairDesign() const { return std::nullopt; }
    // After the Setup dialog: the lists show the materials and fixtures as Setup left
    // them (an added or deleted entry would otherwise be chosen by a stale index), then
    // the selections are read.
    virtual void afterSetup()
    {
        fillSettingsLists();
        ReadSelections();
    }
    // The material and fixture lists from the settings, with the job's entries selected.
    void fillSettingsLists();

    virtual int* integerTarget(FieldId id);
    virtual float* realTarget(FieldId id);
    // What a validation reads besides the page's checks: after a list of the checks has
    // been read (false: a field was refused), and after all of them.
    virtual bool readAfterList(FieldId) { return true; }
    virtual bool readAfterChecks() { return true; }
    // Whether the number of rises, the rise and the run are refused at 0 (pages whose
    // rule says so).
    virtual bool zeroRefused() const { return false; }
    // Stringers To Cut that is no number counts as 0, without a message.
    void readStringersQuietly();
    // Refuses a field by the Positive rule: its message shown, the field focused, the
    // page invalid (the text and the job stay as they are). False.
    bool refusePositive(FieldId id, const std::string& message);
    void showMaterialLength();
    // Reads the number of rises, the rise and the run into the job without a message.
    // A field beyond its range, or whose text does not read, leaves the job's value as it
    // was; one that does not read also marks the page invalid.
    struct QuietLengths {
        bool outOfRange = false;
        bool unreadable = false;
    };
    QuietLengths readLengthsQuietly();
    // No stringer for the fields as they stand (rises, rise or run at 0): the material
    // length, the check and the drawing of the last one go.
    void clearFigures();

    // The invalid state: set for a field (the material length and the preview cleared),
    // or cleared once that field reads again.
    void markInvalid(FieldId id, std::string message);
    void markValid(FieldId id);
    // Refuses a value beyond the field's range: its message is shown, the field focused and
    // the page marked invalid; the job keeps the value it had. True when refused.
    bool refuseOutOfRange(FieldId id, const char* label, double value);
    // Refuses a text that does not read: its message is shown, the field focused, the
    // page marked invalid; the job and the text stay as they are.
    void refuseUnreadable(FieldId id, std::string message);


    // The pieces of the Run flow, for pages whose Run differs.
    // Refuses (with its message) a job that cannot be cut: a field that fails, no
    // material, fixture or type, or a zero number of rises, rise or run.
    bool checkRunnable();
    // The program file: the save dialog's choice, or the controller's stringer.tap (or
    // stringer2.tap when that cannot be opened). Nothing when the dialog is cancelled.
    std::optional<std::filesystem::path> chooseOutput();
    // Whether the writer refused the last run (a number no router should receive): a
    // refused program is removed and gives false; a refused preview marks the page invalid.
    bool previewRefused() const;
    // The page's generators, as a page's run (its vacuum lines written), into one file
    // group: the program takes the old one's place only when every part was written.
    bool generateFramed(const std::optional<std::filesystem::path>& file);
    // Return Stringer: the job, recomputed, goes back to the batch record it came from.
    void returnStringer();
    // Tells the operator the program file could not be written.
    void reportUnwritable(const std::filesystem::path& file);
    // The job list (for an automatic Run) and the action on Run. False when the job
    // list could not be written (its message has been shown).
    bool finishRun();
    // The program the Run would write, generated into memory (none, and no check, when it
    // cannot be). Pages whose Run places the stringer first do so before calling it.
    void generateProgramToCheck();
    // That program played once on the shop's machine and cut out of the boards the last
    // preview outlined, its stair measured: the result is kept in the session (for the
    // status line, the preview's marker and the finished board).
    void checkAndCutProgram();
    // A Recompute's program: generated to check, framed for the preview, checked and cut,
    // and its material length shown; false when the preview refused it.
    bool recomputeProgram();
    // The board sentence of a program that leaves the table because the stringer is longer
    // than the table holds from where it starts.
    void noteBoardTooLong();
    // The Run's check: the question when the program has errors. False when the
    // operator answered No: nothing is written.
    bool confirmCheck();
    // Writes the program the last check read, as it was checked, in place of file (the
    // generators are not run again for it); without one, the generators write it. False
    // when it could not be written.
    bool writeCheckedProgram(const std::filesystem::path& file);
    // The Run's write: the check's question, the output chosen and the checked program
    // written there, then the material length shown. The file written; none when the
    // operator said No, cancelled the save dialog or it could not be written (said).
    std::optional<std::filesystem::path> confirmAndWriteProgram();
    // After a recompute checked the page's program: the program the Run writes next is
    // kept, that program or, with two settings chosen, the next setting (planned, checked,
    // cut into the boards and shown in its place).
    void keepNextProgram();
    // The Run's program: the recompute's when its inputs still stand (true), else
    // generated into memory again (false).
    bool takeProgramForRun();
    // Whether the last Run's check read the recompute's text (no generator ran for it).
    bool reusedProgram() const { return m_reusedProgram; }
    // On activation of a page with a shift distance (Box, Miter Rise): the distance
    // belongs to the job shown. A batch record sent here for editing starts with none of
    // its own (the recompute offers its length), and the operator's own job gets back the
    // distance it had when a record took its place.
    void followShownJob();

    PageSession& m_session;
    Operator& m_operator;
    StairJob& m_job;
    PageFields m_fields;

private:
    int m_pageIndex;
    const PageDescription& m_page;
    bool m_previewHeld = false;
    std::optional<std::string> m_checkedProgram; // the text the last check read
    std::optional<NextProgram> m_next;
    bool m_reusedProgram = false; // the last Run's check read the recompute's text
    // Two settings: the choice, the setting the Run writes next (3: both written), the
    // plan and the inputs it was made for.
    std::string m_boardSentence;
    bool m_settingsChosen = false;
    bool m_wholeStringer = false;
    int m_settingNext = 1;
    int m_lastWritten = 0;
    std::optional<PageSettings> m_settingsPlan;
    ProgramInputs m_settingsInputs;
    std::string m_settingsSource; // the one program the plan was made from, and its board
    double m_settingsBoard = 0.0;
    std::vector<PreviewRecord> m_firstOutlines; // the boards' outlines where setting 1 cuts them
    CutStock m_firstStock;
    void showSetting(ProgramInputs inputs);
    bool m_refusedByCheck = false;
    // The batch record the page showed last (layout, record); none: the operator's job.
    std::optional<std::pair<int, int>> m_shownRecord;
    std::string m_ownShiftDistance; // the operator's job's distance while a record is shown
    // The Run's files from the choice of the program file to the job list: the program
    // and jobs.tap take their places together, or neither does.
    std::unique_ptr<FileCommit> m_runCommit;

    std::optional<FieldProblem> m_invalid;
    // The last recompute's fields and length, for the note on a length that stayed.
    std::string m_lengthNote;
    std::string m_lastInputs;
    std::string m_lastLength;
    void noteUnchangedLength();
    // What a field's text reads as: a count as digits, a length as inches (decimals or
    // fractions); none when it does not read. Each text is read once: the quiet read of
    // the lengths and the validation after it share the number.
    std::optional<double> readText(FieldId id, bool isCount);
    struct ReadText {
        std::string text;
        bool isCount = false;
        std::optional<double> value;
    };
    std::map<FieldId, ReadText> m_readTexts;
    // One field of the checks by the page's rule; false when it was refused.
    bool readNumber(FieldId id);
    bool readPositive(FieldId id, bool zeroIsRefused);
};

} // namespace torvelix
