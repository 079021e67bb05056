#include "BoxPage.h"

#include "CBoxConfigDlg.h"
#include "QtOperator.h"
#include "stringers/box/BoxPageController.h"

namespace torvelix {

CBoxPage::CBoxPage(Session& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("boxPage");
    build(std::make_unique<CBoxPageController>(session, qtOperator()));
    useConfigurationDialog<CBoxConfigDlg>();
}

} // namespace torvelix
