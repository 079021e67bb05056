#include "BoxPage.h"

#include "CBoxConfigDlg.h"
#include "QtOperator.h"
#include "pages/BoxPageController.h"

namespace torvelix {

CBoxPage::CBoxPage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("boxPage");
    build(std::make_unique<CBoxPageController>(session, qtOperator()));
    useConfigurationDialog<CBoxConfigDlg>();
}

} // namespace torvelix
