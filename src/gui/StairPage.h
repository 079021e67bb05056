#pragma once
// A stringer page: a column of labelled controls bound to the page's controller. The
// widgets only mirror the controller's fields; everything is decided in the controller.

#include "SheetPage.h"
#include "drawing/StringerDrawing.h"
#include "shared/PageFields.h"
#include "pages/StairPageController.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace torvelix {

struct PageSession;
class QtOperator;
class StairPageController;
class StairAdvice;
class TwoSettingsPanel;

class StairPage : public SheetPage {
    Q_OBJECT
public:
    StairPage(PageSession& session, QWidget* parent = nullptr);
    ~StairPage() override;

    void activatePage() override;
    bool leavePage() override;
    QSize sizeHint() const override;

    StairPageController& controller() { return *m_controller; }
    QWidget* fieldWidget(FieldId id) const;
    // Enters each text into its field as if typed and the field left (the page recomputes).
    void enterFields(const std::vector<std::pair<FieldId, std::string>>& values);

    // Under the figures: where a page's status lines and their buttons go (a program
    // check line, a stair calculator's verdict, drawing exports). Empty to begin with.
    QVBoxLayout* statusArea() const { return m_statusArea; }

protected:
    // Builds the rows and buttons the controller's page description names; called by
    // the page's constructor with its controller.
    void build(std::unique_ptr<StairPageController> controller);
    QtOperator& qtOperator() { return *m_operator; }
    // The page's Configuration button opens a Dialog (session, operator, parent).
    template <typename Dialog>
    void useConfigurationDialog()
    {
        setConfigurationDialog([this] {
            Dialog dialog(m_session, qtOperator(), this);
            return dialog.exec() == QDialog::Accepted;
        });
    }
    // Builds a stringer page: its object name, its Controller (session, operator) and the
    // Dialog its Configuration button opens.
    template <typename Controller, typename Dialog>
    void build(const char* objectName)
    {
        setObjectName(objectName);
        build(std::make_unique<Controller>(m_session, qtOperator()));
        useConfigurationDialog<Dialog>();
    }

    PageSession& m_session;

private:
    void setConfigurationDialog(std::function<bool()> dialog);
    // The shop drawing of the page's job, and its program's file name when one was
    // written ("" otherwise).
    std::vector<DrawingSheet> drawingSheets();
    std::string programFileName() const;
    std::string drawingName() const;
    // The controls' texts and selections into the controller's fields, and back.
    void pullFields();
    // keepTyped: the edit the operator is typing in keeps its text and cursor.
    void pushFields(QLineEdit* keepTyped = nullptr);
    // A pause in typing: the page recomputes from the field as it stands, quietly.
    void onTypingPaused();
    // Runs one page event with the controls read before and shown after.
    template <typename Event>
    void handle(Event event);
    // The stair figures and the field message from the controller's state.
    void showFigures();
    // The page is never narrower than its form and the scroll bar beside it.
    void keepFormWidth();
    void onRun();

    std::unique_ptr<QtOperator> m_operator;
    std::unique_ptr<StairPageController> m_controller;
    std::map<FieldId, QComboBox*> m_lists;
    std::map<FieldId, QLineEdit*> m_edits;
    std::map<FieldId, QLabel*> m_labels;
    std::map<PageButton, QPushButton*> m_buttons;
    std::map<FieldId, QLabel*> m_units;
    std::map<const char*, QLabel*> m_figures;
    QLabel* m_fieldMessage = nullptr;
    QLabel* m_lengthNote = nullptr;
    QPushButton* m_run = nullptr;
    std::optional<FieldId> m_markedField; // the field tinted as not reading
    QVBoxLayout* m_statusArea = nullptr;
    QWidget* m_form = nullptr;       // everything the page shows, in m_scroll
    QScrollArea* m_scroll = nullptr;
    bool m_pushing = false;
    QTimer* m_typingPause = nullptr;
    QLineEdit* m_typedEdit = nullptr; // the edit typed in since the last recompute
    StairAdvice* m_advice = nullptr;
    TwoSettingsPanel* m_twoSettings = nullptr; // a stringer longer than the table
};

} // namespace torvelix
