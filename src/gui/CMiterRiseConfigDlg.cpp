#include "CMiterRiseConfigDlg.h"
#include "batch/SheetSession.h"

#include "ConfigDialogButtons.h"
#include "MiterRiseBitsPicture.h"
#include "pages/MiterRiseConfigController.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CMiterRiseConfigDlg::CMiterRiseConfigDlg(SheetSession& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<MiterRiseConfigController>(session, op))
    , m_miterDiameter(new QLineEdit(this))
    , m_miterTool(new QLineEdit(this))
    , m_cutoffDiameter(new QLineEdit(this))
    , m_cutoffTool(new QLineEdit(this))
{
    setObjectName("miterRiseConfigDialog");
    setWindowTitle("Miter Rise Configuration");
    m_miterDiameter->setObjectName("miterDiameter");
    m_miterTool->setObjectName("miterToolNumber");
    m_cutoffDiameter->setObjectName("cutoffDiameter");
    m_cutoffTool->setObjectName("cutoffToolNumber");

    auto* bits = new QGroupBox("Bits", this);
    auto* grid = new QGridLayout(bits);
    AddBitTable(grid, bits, "Tool Diameter (in)", "Tool Number",
                {{"Miter Cut:", m_miterDiameter, m_miterTool}, {"Cutoff:", m_cutoffDiameter, m_cutoffTool}});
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
    ConnectFileButtons(this, files, *m_controller, [this] { readFields(); }, [this] { showFields(); });

    m_controller->open();
    showFields();
}

CMiterRiseConfigDlg::~CMiterRiseConfigDlg() = default;

void CMiterRiseConfigDlg::ok()
{
    readFields();
    const std::optional<MiterRiseConfigField> refused = m_controller->ok();
    showFields();
    if (!refused) {
        accept();
        return;
    }
    QLineEdit* edits[] = {m_miterDiameter, m_miterTool, m_cutoffDiameter, m_cutoffTool};
    edits[static_cast<int>(*refused)]->setFocus();
}

void CMiterRiseConfigDlg::showFields()
{
    m_miterDiameter->setText(QString::fromStdString(m_controller->miterDiameterText));
    m_miterTool->setText(QString::fromStdString(m_controller->miterToolText));
    m_cutoffDiameter->setText(QString::fromStdString(m_controller->cutoffDiameterText));
    m_cutoffTool->setText(QString::fromStdString(m_controller->cutoffToolText));
}

void CMiterRiseConfigDlg::readFields()
{
    m_controller->miterDiameterText = m_miterDiameter->text().toStdString();
    m_controller->miterToolText = m_miterTool->text().toStdString();
    m_controller->cutoffDiameterText = m_cutoffDiameter->text().toStdString();
    m_controller->cutoffToolText = m_cutoffTool->text().toStdString();
}

} // namespace torvelix
