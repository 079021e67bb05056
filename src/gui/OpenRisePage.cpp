/*
 * Makes the open rise page by giving the shared builder its controller, its configuration dialog
 * and its name.
 */
#include "OpenRisePage.h"

#include "COpenRiseConfigDlg.h"
#include "QtOperator.h"
#include "pages/OpenRisePageController.h"

namespace torvelix {

COpenRisePage::COpenRisePage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<OpenRisePageController, COpenRiseConfigDlg>("openRisePage");
}

} // namespace torvelix
