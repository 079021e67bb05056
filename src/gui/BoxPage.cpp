/*
 * Specialises the shared stair page for box jobs through two template arguments.
 */
#include "BoxPage.h"

#include "CBoxConfigDlg.h"
#include "QtOperator.h"
#include "pages/BoxPageController.h"

namespace torvelix {

CBoxPage::CBoxPage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    // Called in the body, when the StairPage base is already constructed.
    build<BoxPageController, CBoxConfigDlg>("boxPage");
}

} // namespace torvelix
