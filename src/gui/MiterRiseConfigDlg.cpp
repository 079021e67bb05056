/*
 * Edits the diameter and tool number of two bits as plain text, and leaves the work on that text
 * to a controller. OK, Load and Save go through the same round: readFields copies the widgets into
 * the controller's strings, the controller acts on them, and showFields copies the strings back. A
 * step added between the controller and the widgets has to keep that order, or showFields
 * overwrites what the user has typed. Cancel closes the dialog without the round.
 */
#include "MiterRiseConfigDlg.h"

#include "MiterRiseBitsPicture.h"
#include "stringers/miterrise/MiterRiseConfig.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CMiterRiseConfigDlg::CMiterRiseConfigDlg(Session& session, Operator& op, QWidget* parent)
    : QDialog(parent)
    , m_controller(std::make_unique<CMiterRiseConfigController>(session, op))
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
    grid->addWidget(new QLabel("Tool Diameter (in)", bits), 0, 1);
    grid->addWidget(new QLabel("Tool Number", bits), 0, 2);
    grid->addWidget(new QLabel("Miter Cut:", bits), 1, 0);
    grid->addWidget(m_miterDiameter, 1, 1);
    grid->addWidget(m_miterTool, 1, 2);
    grid->addWidget(new QLabel("Cutoff:", bits), 2, 0);
    grid->addWidget(m_cutoffDiameter, 2, 1);
    grid->addWidget(m_cutoffTool, 2, 2);
    auto* load = new QPushButton("Load", bits);
    load->setObjectName("loadButton");
    auto* save = new QPushButton("Save", bits);
    save->setObjectName("saveButton");
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(load);
    fileButtons->addWidget(save);
    // The file buttons take row 3 across all three columns, so their width does not widen any
    // single column.
    grid->addLayout(fileButtons, 3, 0, 1, 3);

    auto* body = new QHBoxLayout;
    body->addWidget(bits);
    body->addWidget(new MiterRiseBitsPicture(this));

    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &CMiterRiseConfigDlg::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(load, &QPushButton::clicked, this, [this] {
        // The fields are read before the load, so a string that load leaves alone comes back as
        // typed, not as it was last shown.
        readFields();
        m_controller->load();
        showFields();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        readFields();
        m_controller->save();
        showFields();
    });

    // The controller fills its strings first; showFields before open would show them as they stood
    // before it.
    m_controller->open();
    showFields();
}

// Defined here, where the controller's type is complete, because unique_ptr needs that to delete
// it.
CMiterRiseConfigDlg::~CMiterRiseConfigDlg() = default;

void CMiterRiseConfigDlg::ok()
{
    readFields();
    // An empty result means the fields passed. They are shown again either way, so a text the
    // controller changed is visible also when the dialog stays open.
    const std::optional<MiterRiseConfigField> refused = m_controller->ok();
    showFields();
    if (!refused) {
        accept();
        return;
    }
    // The order here must follow the enumerators of MiterRiseConfigField, whose value is the
    // index: a refused field with value 2 puts the focus on the cutoff diameter. A new enumerator
    // needs its edit here, or the index runs past the array.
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
