#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace torvelix {

struct SheetSession;
class Operator;
class MiterRiseConfigController;

// "Miter Rise Configuration": the miter bit and the cut-off bit of the miter rise
// programs, and their .MRS files.
class CMiterRiseConfigDlg : public QDialog {
    Q_OBJECT
public:
    CMiterRiseConfigDlg(SheetSession& session, Operator& op, QWidget* parent = nullptr);
    ~CMiterRiseConfigDlg() override;

private:
    void showFields();
    void readFields();
    void ok();

    std::unique_ptr<MiterRiseConfigController> m_controller;
    QLineEdit* m_miterDiameter;
    QLineEdit* m_miterTool;
    QLineEdit* m_cutoffDiameter;
    QLineEdit* m_cutoffTool;
};

} // namespace torvelix
