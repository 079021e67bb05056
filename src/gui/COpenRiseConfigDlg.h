#pragma once

#include "ConfigDialog.h"
#include "pages/OpenRiseConfigController.h"

#include <array>

class QComboBox;

namespace torvelix {

// "Open Rise Configuration": the construction values and the two bits of open rise
// stringers, whether their housings are drilled, and the .ORS files.
class COpenRiseConfigDlg : public ConfigDialog<OpenRiseConfigController> {
    Q_OBJECT
public:
    COpenRiseConfigDlg(PageSession& session, Operator& op, QWidget* parent = nullptr);

private:
    // The controller's check with the fields as typed; the refused field gets the focus.
    bool check();
    void showFields() override;
    void readFields() override;

    QComboBox* m_drill = nullptr;
    std::array<QLineEdit*, 8> m_fieldEdits{};
    // A message box of the check takes the focus from the next edit: that must not start
    // the check again while it runs.
    bool m_checking = false;
};

} // namespace torvelix
