#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace torvelix {

struct SheetSession;
class Operator;
class OpenConfigController;

// "Open Configuration": the bit that cuts open stringers, and its .OPN files.
class COpenConfigDlg : public QDialog {
    Q_OBJECT
public:
    COpenConfigDlg(SheetSession& session, Operator& op, QWidget* parent = nullptr);
    ~COpenConfigDlg() override;

private:
    void showFields();
    void readFields();

    std::unique_ptr<OpenConfigController> m_controller;
    QLineEdit* m_diameter;
    QLineEdit* m_tool;
};

} // namespace torvelix
