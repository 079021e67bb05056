#include "COpenConfigDlg.h"
#include "batch/SheetSession.h"

#include "ConfigDialogButtons.h"
#include "UnitField.h"

#include "pages/OpenConfigController.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

COpenConfigDlg::COpenConfigDlg(SheetSession& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<OpenConfigController>(session, op))
    , m_diameter(new QLineEdit(this))
    , m_tool(new QLineEdit(this))
{
    setObjectName("openConfigDialog");
    setWindowTitle("Open Configuration");
    m_diameter->setObjectName("toolDiameter");
    m_tool->setObjectName("toolNumber");

    auto* bit = new QGroupBox("Bit", this);
    auto* form = new QFormLayout(bit);
    form->addRow("Tool Diameter:", WithUnit(m_diameter, "in"));
    form->addRow("Tool Number:", m_tool);
    const FileButtons files = MakeFileButtons(bit);
    form->addRow(FileButtonRow(files));

    const OkCancelButtons okCancel = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bit);
    layout->addLayout(DialogButtonRow({}, okCancel));

    connect(okCancel.ok, &QPushButton::clicked, this, [this] {
        readFields();
        m_controller->ok();
        accept();
    });
    ConnectFileButtons(this, files, *m_controller, [this] { readFields(); }, [this] { showFields(); });

    m_controller->open();
    showFields();
}

COpenConfigDlg::~COpenConfigDlg() = default;

void COpenConfigDlg::showFields()
{
    m_diameter->setText(QString::fromStdString(m_controller->diameterText));
    m_tool->setText(QString::fromStdString(m_controller->toolNumberText));
}

void COpenConfigDlg::readFields()
{
    m_controller->diameterText = m_diameter->text().toStdString();
    m_controller->toolNumberText = m_tool->text().toStdString();
}

} // namespace torvelix
