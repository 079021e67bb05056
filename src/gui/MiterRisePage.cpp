#include "MiterRisePage.h"

#include "CMiterRiseConfigDlg.h"
#include "QtOperator.h"
#include "pages/MiterRisePageController.h"

namespace torvelix {

CMiterRisePage::CMiterRisePage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("miterRisePage");
    build(std::make_unique<CMiterRisePageController>(session, qtOperator()));
    useConfigurationDialog<CMiterRiseConfigDlg>();
}

} // namespace torvelix
