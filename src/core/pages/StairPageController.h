#pragma once
// What the four stringer pages share: the job's fields, their checks and messages, the
// recompute on every change, and the Run that writes the program and the job list.
// A page's controller works on the text of its fields; the window binds widgets to it.

#include "pages/Operator.h"
#include "pages/PageFields.h"
#include "pages/StairJob.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct Session;

// One field of a page's validation order.
struct PageFieldSpec {
    enum class Kind { List, Integer, Real };
    FieldId id;
    Kind kind;
    const char* label; // the name the field's message gives
    bool isSigned = false;
};

// Page indices, also kept in LASTPAGE.
enum PageIndex : int { kBoxPage = 0, kOpenPage = 1, kMiterRisePage = 2, kOpenRisePage = 3, kBatchPage = 4 };

class StairPageController {
public:
    StairPageController(Session& session, Operator& op, StairJob& job, int pageIndex);
    virtual ~StairPageController() = default;
    StairPageController(const StairPageController&) = delete;
    StairPageController& operator=(const StairPageController&) = delete;

    PageFields& fields() { return m_fields; }
    const StairJob& job() const { return m_job; }
    Session& session() { return m_session; }
    int pageIndex() const { return m_pageIndex; }

    // --- events --------------------------------------------------------------------
    void activate();
    // False when the page must stay (its message has been shown).
    bool leave();
    void listChanged(FieldId id);
    void editLeft(FieldId id);
    // True when a program was written.
    bool run();
    void setup();
    void configure();

    // --- the framework -------------------------------------------------------------
    void FillControls();
    bool ReadAndValidate();
    void ReadSelections();
    void ReadLengths();
    void Recompute();

    // The field readers: the text passes CheckNumberText and is read into target, or
    // the field becomes "0", target 0, and the field's message is shown.
    bool ReadIntegerField(FieldId id, const char* label, bool isSigned, int& target);
    bool ReadRealField(FieldId id, const char* label, bool isSigned, float& target);

    // The material length field after the last recompute or Run ("" when none).
    const std::string& materialLengthText() { return m_fields.text(FieldId::MaterialLength); }

protected:
    virtual const std::vector<PageFieldSpec>& validationOrder() const = 0;
    // Fills the page's own lists (the cut lists) with their words.
    virtual void fillOwnLists() = 0;
    // Runs the page's generators for the file, or for the preview without one. False
    // when the program could not be written.
    virtual bool generate(const std::optional<std::filesystem::path>& file) = 0;
    // Before the page is left (and validated).
    virtual void onLeaving() {}
    // After the Setup dialog.
    virtual void afterSetup() { ReadSelections(); }

    int* integerTarget(FieldId id);
    float* realTarget(FieldId id);
    void showMaterialLength();

    Session& m_session;
    Operator& m_operator;
    StairJob& m_job;
    PageFields m_fields;

private:
    bool generateFramed(const std::optional<std::filesystem::path>& file);
    // What must hold before a Run may write a program; says what is missing.
    bool checkRunnable();
    std::optional<std::filesystem::path> chooseOutput();

    int m_pageIndex;
};

} // namespace torvelix
