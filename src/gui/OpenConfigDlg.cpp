/*
 * Edits one bit's diameter and tool number as text, with a controller behind the two fields. The
 * controller's strings are the state both sides share: readFields fills them from the widgets
 * before the controller acts, and showFields brings them back after open, Load and Save. OK reads
 * the fields, hands over to the controller and closes the dialog.
 */
#include "OpenConfigDlg.h"

#include "UnitField.h"

#include "stringers/open/OpenConfig.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

COpenConfigDlg::COpenConfigDlg(Session& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<COpenConfigController>(session, op))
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
    auto* load = new QPushButton("Load", bit);
    load->setObjectName("loadButton");
    auto* save = new QPushButton("Save", bit);
    save->setObjectName("saveButton");
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(load);
    fileButtons->addWidget(save);
    form->addRow(fileButtons);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bit);
    layout->addLayout(buttons);

    // There is no refusal here: once the controller's ok returns, the dialog is accepted, so the
    // fields need not be shown again.
    connect(ok, &QPushButton::clicked, this, [this] {
        readFields();
        m_controller->ok();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(load, &QPushButton::clicked, this, [this] {
        // Reading first keeps typed text in any string the load does not replace, since showFields
        // rewrites both fields afterwards.
        readFields();
        m_controller->load();
        showFields();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        readFields();
        m_controller->save();
        showFields();
    });

    // The strings must be filled by open before they are shown.
    m_controller->open();
    showFields();
}

// Defined here because deleting the controller through unique_ptr needs its complete type.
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
