#pragma once

#include "ConfigDialog.h"
#include "pages/MiterRiseConfigController.h"

namespace torvelix {

// "Miter Rise Configuration": the miter bit and the cut-off bit of the miter rise
// programs, and their .MRS files.
class CMiterRiseConfigDlg : public ConfigDialog<MiterRiseConfigController> {
    Q_OBJECT
public:
    CMiterRiseConfigDlg(PageSession& session, Operator& op, QWidget* parent = nullptr);

private:
    void ok();
};

} // namespace torvelix
