#include "MiterRisePage.h"

#include "CMiterRiseConfigDlg.h"
#include "QtOperator.h"
#include "stringers/miterrise/MiterRisePageController.h"

namespace torvelix {

CMiterRisePage::CMiterRisePage(Session& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("miterRisePage");
    build(std::make_unique<CMiterRisePageController>(session, qtOperator()));
    useConfigurationDialog<CMiterRiseConfigDlg>();
}

} // namespace torvelix
