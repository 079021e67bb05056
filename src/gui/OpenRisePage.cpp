#include "OpenRisePage.h"

#include "COpenRiseConfigDlg.h"
#include "QtOperator.h"
#include "stringers/openrise/OpenRisePageController.h"

namespace torvelix {

COpenRisePage::COpenRisePage(Session& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("openRisePage");
    build(std::make_unique<COpenRisePageController>(session, qtOperator()));
    useConfigurationDialog<COpenRiseConfigDlg>();
}

} // namespace torvelix
