#include "MiterRisePage.h"
#include "batch/SheetSession.h"

#include "CMiterRiseConfigDlg.h"
#include "QtOperator.h"
#include "pages/MiterRisePageController.h"

namespace torvelix {

CMiterRisePage::CMiterRisePage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<CMiterRisePageController, CMiterRiseConfigDlg>("miterRisePage");
}

} // namespace torvelix
