#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace torvelix {

struct PageSession;
class Operator;
class CMiterRiseConfigController;

// "Miter Rise Configuration": the miter bit and the cut-off bit of the miter rise
// programs, and their .MRS files.
class CMiterRiseConfigDlg : public QDialog {
    Q_OBJECT
public:
    CMiterRiseConfigDlg(PageSession& session, Operator& op, QWidget* parent = nullptr);
    ~CMiterRiseConfigDlg() override;

private:
    void showFields();
    void readFields();
    void ok();

    std::unique_ptr<CMiterRiseConfigController> m_controller;
    QLineEdit* m_miterDiameter;
    QLineEdit* m_miterTool;
    QLineEdit* m_cutoffDiameter;
    QLineEdit* m_cutoffTool;
};

} // namespace torvelix
