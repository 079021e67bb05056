/*
 * Makes the miter rise page by giving the shared builder its controller, its configuration dialog
 * and its name.
 */
#include "MiterRisePage.h"

#include "CMiterRiseConfigDlg.h"
#include "QtOperator.h"
#include "pages/MiterRisePageController.h"

namespace torvelix {

CMiterRisePage::CMiterRisePage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<MiterRisePageController, CMiterRiseConfigDlg>("miterRisePage");
}

} // namespace torvelix
