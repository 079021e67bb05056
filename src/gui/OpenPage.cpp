#include "OpenPage.h"

#include "COpenConfigDlg.h"
#include "QtOperator.h"
#include "stringers/open/OpenPageController.h"

namespace torvelix {

COpenPage::COpenPage(Session& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("openPage");
    build(std::make_unique<COpenPageController>(session, qtOperator()));
    useConfigurationDialog<COpenConfigDlg>();
}

} // namespace torvelix
