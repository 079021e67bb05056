#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;

namespace torvelix {

struct SheetSession;
class Operator;
class OpenRiseConfigController;

// "Open Rise Configuration": the construction values and the two bits of open rise
// stringers, whether their housings are drilled, and the .ORS files.
class COpenRiseConfigDlg : public QDialog {
    Q_OBJECT
public:
    COpenRiseConfigDlg(SheetSession& session, Operator& op, QWidget* parent = nullptr);
    ~COpenRiseConfigDlg() override;

private:
    // The controller's check with the fields as typed; the refused field gets the focus.
    bool check();
    void showFields();
    void readFields();
    QLineEdit* edit(int field) const;

    std::unique_ptr<OpenRiseConfigController> m_controller;
    QLineEdit* m_treadThickness;
    QLineEdit* m_noseLength;
    QLineEdit* m_offset;
    QComboBox* m_drill;
    QLineEdit* m_cornerRadius;
    QLineEdit* m_stepDiameter;
    QLineEdit* m_stepTool;
    QLineEdit* m_cutoffDiameter;
    QLineEdit* m_cutoffTool;
    // A message box of the check takes the focus from the next edit: that must not start
    // the check again while it runs.
    bool m_checking = false;
};

} // namespace torvelix
