#include "OpenRisePage.h"
#include "batch/SheetSession.h"

#include "OpenRiseConfigDlg.h"
#include "QtOperator.h"
#include "stringers/openrise/OpenRisePageController.h"

namespace torvelix {

COpenRisePage::COpenRisePage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("openRisePage");
    using Kind = PageRow::Kind;
    build(std::make_unique<COpenRisePageController>(session, qtOperator()),
          {
              {FieldId::StringerType, "Stringer Types:", Kind::List},
              {FieldId::Material, "Material Types:", Kind::List},
              {FieldId::Fixture, "Fixture Positions:", Kind::List},
              {FieldId::Rises, "Number of Rises:", Kind::Digits},
              {FieldId::RiseHeight, "Rise Height:", Kind::Edit},
              {FieldId::RoughCut, "Rough Cut:", Kind::Edit},
              {FieldId::Clearance, "Clearance:", Kind::ReadOnly},
              {FieldId::TopCut, "Top Cut:", Kind::List},
              {FieldId::TopExtra, "Top Extra Material:", Kind::Edit},
              {FieldId::TopAllowance, "Top Allowance:", Kind::Edit},
              {FieldId::BottomCut, "Bottom Cut:", Kind::List},
              {FieldId::BottomExtra, "Bottom Extra Material:", Kind::Edit},
              {FieldId::BottomAllowance, "Bottom Allowance:", Kind::Edit},
              {FieldId::Lander, "Route For Lander:", Kind::List},
              {FieldId::MaterialLength, "Material Length Required:", Kind::ReadOnly},
              {FieldId::StringersToCut, "Stringers To Cut:", Kind::Digits},
              {FieldId::ConfigurationFile, "Configuration File:", Kind::ReadOnly},
          },
          "Current Job:");
    qtOperator().configurationDialog = [this, &session] {
        COpenRiseConfigDlg dialog(session, qtOperator(), this);
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace torvelix
