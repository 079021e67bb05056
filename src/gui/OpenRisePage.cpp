#include "OpenRisePage.h"
#include "batch/SheetSession.h"

#include "COpenRiseConfigDlg.h"
#include "QtOperator.h"
#include "pages/OpenRisePageController.h"

namespace torvelix {

COpenRisePage::COpenRisePage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<COpenRisePageController, COpenRiseConfigDlg>("openRisePage");
}

} // namespace torvelix
