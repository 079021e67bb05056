#include "OpenPage.h"

#include "COpenConfigDlg.h"
#include "QtOperator.h"
#include "pages/OpenPageController.h"

namespace torvelix {

COpenPage::COpenPage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("openPage");
    build(std::make_unique<COpenPageController>(session, qtOperator()));
    useConfigurationDialog<COpenConfigDlg>();
}

} // namespace torvelix
