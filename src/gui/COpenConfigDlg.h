#pragma once

#include "ConfigDialog.h"
#include "pages/OpenConfigController.h"

namespace torvelix {

// "Open Configuration": the bit that cuts open stringers, and its .OPN files.
class COpenConfigDlg : public ConfigDialog<OpenConfigController> {
    Q_OBJECT
public:
    COpenConfigDlg(PageSession& session, Operator& op, QWidget* parent = nullptr);
};

} // namespace torvelix
