#pragma once

#include "pages/SetupDialogController.h"

#include <QDialog>

#include <initializer_list>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace torvelix {

struct PageSession;
class QtOperator;

// "Setup": the materials, fixtures, pins and the machine. The widgets only mirror the
// controller's fields; what is stored, and when, is decided there.
class CSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetupDlg(PageSession& session, QWidget* parent = nullptr);
    ~CSetupDlg() override;

    SetupDialogController& controller() { return *m_controller; }
    QWidget* fieldWidget(SetupField id) const;

private:
    enum class Kind { Edit, EditableList, List };
    void fitToScreen(QWidget* fields);
    // A labelled control in row of grid.
    void addField(QGridLayout* grid, int row, SetupField id, const char* label, Kind kind);
    struct FieldRow {
        SetupField id;
        const char* label;
        Kind kind;
    };
    // Each field in a row of its own from row on; the row after the last.
    int addFields(QGridLayout* grid, int row, std::initializer_list<FieldRow> fields);
    QCheckBox* addCheck(SetupCheck id, const char* text, const char* name);

    // The controls into the controller's fields, and back.
    void pullFields();
    void pushFields();
    // Runs one event with the controls read before and shown after.
    template <typename Event>
    void handle(Event event);

    PageSession& m_session;
    std::unique_ptr<QtOperator> m_operator;
    std::unique_ptr<SetupDialogController> m_controller;
    std::map<SetupField, QLineEdit*> m_edits;
    std::map<SetupField, QComboBox*> m_lists;
    std::map<SetupField, QLabel*> m_labels;
    std::map<SetupField, QLabel*> m_units; // beside the length and feed fields
    std::map<SetupCheck, QCheckBox*> m_checks;
    QRadioButton* m_minimize = nullptr;
    QRadioButton* m_close = nullptr;
    QLabel* m_passwordStatus = nullptr;
    QPushButton* m_clearPassword = nullptr;
    bool m_pushing = false;
};

} // namespace torvelix
