#include "OpenPage.h"
#include "batch/SheetSession.h"

#include "COpenConfigDlg.h"
#include "QtOperator.h"
#include "pages/OpenPageController.h"

namespace torvelix {

COpenPage::COpenPage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    build<COpenPageController, COpenConfigDlg>("openPage");
}

} // namespace torvelix
