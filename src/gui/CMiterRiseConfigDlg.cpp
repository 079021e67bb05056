/*
 * Lays out the two bits' edits beside a picture of them and ties each edit to a text held by the
 * controller. OK copies the edits into the controller, lets it accept or refuse them, and closes
 * the dialog only when no field is refused.
 */
#include "CMiterRiseConfigDlg.h"

#include "MiterRiseBitsPicture.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CMiterRiseConfigDlg::CMiterRiseConfigDlg(PageSession& session, Operator& op, QWidget* parent)
    : ConfigDialog(session, op, "miterRiseConfigDialog", "Miter Rise Configuration", parent)
{
    auto* bits = new QGroupBox("Bits", this);
    auto* grid = new QGridLayout(bits);
    // The edits are made in the order of MiterRiseConfigField.
    MiterRiseConfigController& c = controller();
    AddBitTable(grid, bits, "Tool Diameter (in)", "Tool Number",
                {{"Miter Cut:", addEdit("miterDiameter", c.miterDiameterText), addEdit("miterToolNumber", c.miterToolText)},
                 {"Cutoff:", addEdit("cutoffDiameter", c.cutoffDiameterText), addEdit("cutoffToolNumber", c.cutoffToolText)}});
    const FileButtons files = MakeFileButtons(bits);
    grid->addLayout(FileButtonRow(files), 3, 0, 1, 3);

    auto* body = new QHBoxLayout;
    body->addWidget(bits);
    body->addWidget(new MiterRiseBitsPicture(this));

    const OkCancelButtons okCancel = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(DialogButtonRow({}, okCancel));

    connect(okCancel.ok, &QPushButton::clicked, this, &CMiterRiseConfigDlg::ok);
    start(files);
}

// The fields are shown again before the result is looked at, so the edits hold the controller's
// texts even when it refuses. The refused field's number indexes the edits in the order made: 0 is
// the miter diameter, 3 the cut-off tool number.
void CMiterRiseConfigDlg::ok()
{
    readFields();
    const std::optional<MiterRiseConfigField> refused = controller().ok();
    showFields();
    if (refused)
        edit(static_cast<size_t>(*refused))->setFocus();
    else
        accept();
}

} // namespace torvelix
