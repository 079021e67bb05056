/*
 * Makes the open page by giving the shared builder its controller, dialog and name.
 */
#include "OpenPage.h"

#include "COpenConfigDlg.h"
#include "QtOperator.h"
#include "pages/OpenPageController.h"

namespace torvelix {

COpenPage::COpenPage(PageSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<OpenPageController, COpenConfigDlg>("openPage");
}

} // namespace torvelix
