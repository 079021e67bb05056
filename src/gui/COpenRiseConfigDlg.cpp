#include "COpenRiseConfigDlg.h"
#include "batch/SheetSession.h"

#include "ConfigDialogButtons.h"
#include "UnitField.h"

#include "pages/OpenRiseConfigController.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

COpenRiseConfigDlg::COpenRiseConfigDlg(SheetSession& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<OpenRiseConfigController>(session, op))
    , m_treadThickness(new QLineEdit(this))
    , m_noseLength(new QLineEdit(this))
    , m_offset(new QLineEdit(this))
    , m_drill(new QComboBox(this))
    , m_cornerRadius(new QLineEdit(this))
    , m_stepDiameter(new QLineEdit(this))
    , m_stepTool(new QLineEdit(this))
    , m_cutoffDiameter(new QLineEdit(this))
    , m_cutoffTool(new QLineEdit(this))
{
    setObjectName("openRiseConfigDialog");
    setWindowTitle("Open Rise Configuration");
    m_treadThickness->setObjectName("treadThickness");
    m_noseLength->setObjectName("noseLength");
    m_offset->setObjectName("offset");
    m_drill->setObjectName("drill");
    m_drill->addItems({"YES", "NO"});
    m_cornerRadius->setObjectName("cornerRadius");
    m_stepDiameter->setObjectName("stepDiameter");
    m_stepTool->setObjectName("stepToolNumber");
    m_cutoffDiameter->setObjectName("cutoffDiameter");
    m_cutoffTool->setObjectName("cutoffToolNumber");

    auto* stringer = new QGroupBox("Open Rise Stringer", this);
    auto* form = new QFormLayout(stringer);
    form->addRow("Tread Thickness:", WithUnit(m_treadThickness, "in"));
    form->addRow("Nose Length:", WithUnit(m_noseLength, "in"));
    form->addRow("Offset:", WithUnit(m_offset, "in"));
    form->addRow("Drill:", m_drill);
    // Kept in the settings and checked on OK, but used by no toolpath: not shown.
    auto* cornerLabel = new QLabel("Corner Radius:", stringer);
    form->addRow(cornerLabel, m_cornerRadius);
    cornerLabel->hide();
    m_cornerRadius->hide();
    m_cornerRadius->setEnabled(false);

    auto* bit = new QGroupBox("Bit", this);
    auto* grid = new QGridLayout(bit);
    AddBitTable(grid, bit, "Diameter (in)", "Number",
                {{"Step:", m_stepDiameter, m_stepTool}, {"Cutoff:", m_cutoffDiameter, m_cutoffTool}});

    const FileButtons files = MakeFileButtons(this);
    const OkCancelButtons okCancel = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stringer);
    layout->addWidget(bit);
    layout->addLayout(DialogButtonRow({files.load, files.save}, okCancel));

    connect(okCancel.ok, &QPushButton::clicked, this, [this] {
        if (check())
            accept();
    });
    ConnectFileButtons(this, files, *m_controller, [this] { readFields(); }, [this] { showFields(); });
    // Leaving a bit field checks every field at once, without closing the dialog.
    for (QLineEdit* bitEdit : {m_stepDiameter, m_stepTool, m_cutoffDiameter, m_cutoffTool})
        connect(bitEdit, &QLineEdit::editingFinished, this, [this] { check(); });

    m_controller->open();
    showFields();
}

COpenRiseConfigDlg::~COpenRiseConfigDlg() = default;

QLineEdit* COpenRiseConfigDlg::edit(int field) const
{
    // In the order of OpenRiseConfigController::Field.
    QLineEdit* const edits[] = {m_treadThickness, m_cornerRadius, m_noseLength,     m_offset,
                                m_stepDiameter,   m_stepTool,     m_cutoffDiameter, m_cutoffTool};
    return edits[field];
}

bool COpenRiseConfigDlg::check()
{
    if (m_checking)
        return false;
    m_checking = true;
    readFields();
    const bool passed = m_controller->check();
    showFields();
    if (!passed && m_controller->failedField()) {
        QLineEdit* refused = edit(static_cast<int>(*m_controller->failedField()));
        if (refused->isEnabled())
            refused->setFocus();
    }
    m_checking = false;
    return passed;
}

void COpenRiseConfigDlg::showFields()
{
    m_treadThickness->setText(QString::fromStdString(m_controller->treadThicknessText));
    m_cornerRadius->setText(QString::fromStdString(m_controller->cornerRadiusText));
    m_noseLength->setText(QString::fromStdString(m_controller->noseLengthText));
    m_offset->setText(QString::fromStdString(m_controller->offsetText));
    m_stepDiameter->setText(QString::fromStdString(m_controller->stepDiameterText));
    m_stepTool->setText(QString::fromStdString(m_controller->stepToolText));
    m_cutoffDiameter->setText(QString::fromStdString(m_controller->cutoffDiameterText));
    m_cutoffTool->setText(QString::fromStdString(m_controller->cutoffToolText));
    m_drill->setCurrentIndex(m_controller->drillIndex);
}

void COpenRiseConfigDlg::readFields()
{
    m_controller->treadThicknessText = m_treadThickness->text().toStdString();
    m_controller->cornerRadiusText = m_cornerRadius->text().toStdString();
    m_controller->noseLengthText = m_noseLength->text().toStdString();
    m_controller->offsetText = m_offset->text().toStdString();
    m_controller->stepDiameterText = m_stepDiameter->text().toStdString();
    m_controller->stepToolText = m_stepTool->text().toStdString();
    m_controller->cutoffDiameterText = m_cutoffDiameter->text().toStdString();
    m_controller->cutoffToolText = m_cutoffTool->text().toStdString();
    m_controller->drillIndex = m_drill->currentIndex() == 1 ? 1 : 0;
}

} // namespace torvelix
