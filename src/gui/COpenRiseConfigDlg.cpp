/*
 * Edits the stringer values and the two bits, with the drill choice kept in a combo box beside the
 * text edits. OK and leaving a bit field both go through check(), which moves the fields to the
 * controller, has them checked and shows them again; only OK then closes the dialog. The combo box
 * needs its own step in showFields() and readFields(), which extend those of the base class.
 */
#include "COpenRiseConfigDlg.h"

#include "UnitField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

COpenRiseConfigDlg::COpenRiseConfigDlg(PageSession& session, Operator& op, QWidget* parent)
    : ConfigDialog(session, op, "openRiseConfigDialog", "Open Rise Configuration", parent)
{
    // Made in the order the Tab key visits them.
    OpenRiseConfigController& c = controller();
    QLineEdit* treadThickness = addEdit("treadThickness", c.treadThicknessText);
    QLineEdit* noseLength = addEdit("noseLength", c.noseLengthText);
    QLineEdit* offset = addEdit("offset", c.offsetText);
    m_drill = new QComboBox(this);
    m_drill->setObjectName("drill");
    m_drill->addItems({"YES", "NO"});
    QLineEdit* cornerRadius = addEdit("cornerRadius", c.cornerRadiusText);
    QLineEdit* stepDiameter = addEdit("stepDiameter", c.stepDiameterText);
    QLineEdit* stepTool = addEdit("stepToolNumber", c.stepToolText);
    QLineEdit* cutoffDiameter = addEdit("cutoffDiameter", c.cutoffDiameterText);
    QLineEdit* cutoffTool = addEdit("cutoffToolNumber", c.cutoffToolText);
    // In the order of OpenRiseConfigController::Field.
    m_fieldEdits = {treadThickness, cornerRadius, noseLength, offset, stepDiameter, stepTool, cutoffDiameter, cutoffTool};

    auto* stringer = new QGroupBox("Open Rise Stringer", this);
    auto* form = new QFormLayout(stringer);
    form->addRow("Tread Thickness:", WithUnit(treadThickness, "in"));
    form->addRow("Nose Length:", WithUnit(noseLength, "in"));
    form->addRow("Offset:", WithUnit(offset, "in"));
    form->addRow("Drill:", m_drill);
    // Kept in the settings and checked on OK, but used by no toolpath: not shown.
    auto* cornerLabel = new QLabel("Corner Radius:", stringer);
    form->addRow(cornerLabel, cornerRadius);
    cornerLabel->hide();
    cornerRadius->hide();
    // Disabled as well as hidden, because check() asks isEnabled() before it gives a refused field
    // the focus.
    cornerRadius->setEnabled(false);

    auto* bit = new QGroupBox("Bit", this);
    auto* grid = new QGridLayout(bit);
    AddBitTable(grid, bit, "Diameter (in)", "Number",
                {{"Step:", stepDiameter, stepTool}, {"Cutoff:", cutoffDiameter, cutoffTool}});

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
    // Leaving a bit field checks every field at once, without closing the dialog.
    for (QLineEdit* bitEdit : {stepDiameter, stepTool, cutoffDiameter, cutoffTool})
        connect(bitEdit, &QLineEdit::editingFinished, this, [this] { check(); });
    start(files);
}

// The controller names the refused field by its place in m_fieldEdits: place 2 is the nose length.
// Place 1 is the hidden corner radius, so a refusal there leaves the focus where it is.
bool COpenRiseConfigDlg::check()
{
    // A nested call answers false, so an OK that arrives during a check does not close the dialog.
    if (m_checking)
        return false;
    m_checking = true;
    readFields();
    const bool passed = controller().check();
    // Shown before the focus moves, and on a refusal too, so the edits match what the controller
    // holds after its check.
    showFields();
    if (!passed && controller().failedField()) {
        QLineEdit* refused = m_fieldEdits[static_cast<size_t>(*controller().failedField())];
        if (refused->isEnabled())
            refused->setFocus();
    }
    m_checking = false;
    return passed;
}

void COpenRiseConfigDlg::showFields()
{
    ConfigDialog::showFields();
    m_drill->setCurrentIndex(controller().drillIndex);
}

void COpenRiseConfigDlg::readFields()
{
    ConfigDialog::readFields();
    // A combo box with nothing selected has index -1; that is stored as 0, which is YES. Only
    // index 1 gives NO.
    controller().drillIndex = m_drill->currentIndex() == 1 ? 1 : 0;
}

} // namespace torvelix
