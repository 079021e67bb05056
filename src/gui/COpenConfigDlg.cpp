/*
 * Shows one bit's diameter and tool number for editing, with the file buttons in the same box, and
 * hands the typed values to the controller on OK.
 */
#include "COpenConfigDlg.h"

#include "UnitField.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

COpenConfigDlg::COpenConfigDlg(PageSession& session, Operator& op, QWidget* parent)
    : ConfigDialog(session, op, "openConfigDialog", "Open Configuration", parent)
{
    auto* bit = new QGroupBox("Bit", this);
    auto* form = new QFormLayout(bit);
    form->addRow("Tool Diameter:", WithUnit(addEdit("toolDiameter", controller().diameterText), "in"));
    form->addRow("Tool Number:", addEdit("toolNumber", controller().toolNumberText));
    const FileButtons files = MakeFileButtons(bit);
    form->addRow(FileButtonRow(files));

    const OkCancelButtons okCancel = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bit);
    layout->addLayout(DialogButtonRow({}, okCancel));

    // readFields() comes first because the controller works on its own texts, not on the edits.
    // Nothing here looks at a refusal: accept() follows directly, so OK closes the dialog.
    connect(okCancel.ok, &QPushButton::clicked, this, [this] {
        readFields();
        controller().ok();
        accept();
    });
    start(files);
}

} // namespace torvelix
