#include "MiterRisePage.h"
#include "batch/SheetSession.h"

#include "MiterRiseConfigDlg.h"
#include "QtOperator.h"
#include "stringers/miterrise/MiterRisePageController.h"

namespace torvelix {

CMiterRisePage::CMiterRisePage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("miterRisePage");
    using Kind = PageRow::Kind;
    build(std::make_unique<CMiterRisePageController>(session, qtOperator()),
          {
              {FieldId::StringerType, "Stringer Types:", Kind::List},
              {FieldId::Material, "Material Types:", Kind::List},
              {FieldId::Fixture, "Fixture Positions:", Kind::List},
              {FieldId::Rises, "Number of Rises:", Kind::Digits},
              {FieldId::RiseHeight, "Rise Height:", Kind::Edit},
              {FieldId::RoughCut, "Rough Cut:", Kind::Edit},
              {FieldId::TopCut, "Top Cut:", Kind::List},
              {FieldId::TopExtra, "Top Extra Material:", Kind::Edit},
              {FieldId::TopAllowance, "Top Allowance:", Kind::Edit},
              {FieldId::FixedTopWidth, "Fixed Top Width:", Kind::Edit},
              {FieldId::BottomCut, "Bottom Cut:", Kind::List},
              {FieldId::BottomExtra, "Bottom Extra Material:", Kind::Edit},
              {FieldId::BottomAllowance, "Bottom Allowance:", Kind::Edit},
              {FieldId::ShiftDistance, "Distance To Shift Stringer:", Kind::Edit},
              {FieldId::MaterialLength, "Material Length Required:", Kind::ReadOnly},
              {FieldId::StringersToCut, "Stringers To Cut:", Kind::Digits},
              {FieldId::ConfigurationFile, "Configuration File:", Kind::ReadOnly},
          },
          "Current Job:",
          {PageButton::ShiftStringer, PageButton::ClearYPosition, PageButton::ReturnStringer});
    qtOperator().configurationDialog = [this, &session] {
        CMiterRiseConfigDlg dialog(session, qtOperator(), this);
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace torvelix
