#include "BoxPage.h"
#include "batch/SheetSession.h"

#include "BoxConfigDlg.h"
#include "QtOperator.h"
#include "stringers/box/BoxPageController.h"

namespace torvelix {

CBoxPage::CBoxPage(SheetSession& session, QWidget* parent)
    : StairPage(session, parent)
{
    setObjectName("boxPage");
    using Kind = PageRow::Kind;
    build(std::make_unique<CBoxPageController>(session, qtOperator()),
          {
              {FieldId::StringerType, "Stringer Types:", Kind::List},
              {FieldId::Material, "Material Types:", Kind::List},
              {FieldId::Fixture, "Fixture Positions:", Kind::List},
              {FieldId::RiserMaterial, "Riser Material:", Kind::List},
              {FieldId::Rises, "Number of Rises:", Kind::Digits},
              {FieldId::RiseHeight, "Rise Height:", Kind::Edit},
              {FieldId::RoughCut, "Rough Cut:", Kind::Edit},
              {FieldId::TopCut, "Top Cut:", Kind::List},
              {FieldId::TopAllowance, "Top Allowance:", Kind::Edit},
              {FieldId::BottomCut, "Bottom Cut:", Kind::List},
              {FieldId::BottomAllowance, "Bottom Allowance:", Kind::Edit},
              {FieldId::OffsetAmount, "Offset Amount:", Kind::Edit},
              {FieldId::ShimAmount, "Shim Amount:", Kind::Edit},
              {FieldId::MaterialLength, "Material Length Required:", Kind::ReadOnly},
              {FieldId::ShiftDistance, "Distance To Shift Stringer:", Kind::Edit},
              {FieldId::StringersToCut, "Stringers To Cut:", Kind::Digits},
              {FieldId::ConfigurationFile, "Configuration File:", Kind::ReadOnly},
          },
          "Current Job:", {PageButton::ShiftStringer, PageButton::ClearYPosition, PageButton::ReturnStringer});
    qtOperator().configurationDialog = [this, &session] {
        CBoxConfigDlg dialog(session, qtOperator(), this);
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace torvelix
