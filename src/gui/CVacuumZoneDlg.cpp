#include "CVacuumZoneDlg.h"

#include "VacuumTablePicture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CVacuumZoneDlg::CVacuumZoneDlg(MachineSetup& setup, QWidget* parent)
    : QDialog(parent)
    , m_controller(setup)
{
    setObjectName("vacuumZoneDialog");
    setWindowTitle("Vacuum Zone Commands");

    // Two columns, left side and right side; the all-off commands on top, zone 1 at the
    // bottom, each entry under its caption.
    auto* grid = new QGridLayout;
    constexpr int kRows = 5; // zones 4..1 and the all-off row
    for (std::size_t i = 0; i < kVacuumEntryCount; ++i) {
        const VacuumZoneEntry& e = kVacuumZoneEntries[i];
        const int band = e.zone == 0 ? 0 : kRows - e.zone; // 0 is the top
        const int column = e.rightSide ? 1 : 0;
        auto* caption = new QLabel(e.caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(e.key);
        caption->setObjectName(QString(e.key) + "Label");
        caption->setBuddy(edit);
        grid->addWidget(caption, 2 * band, column);
        grid->addWidget(edit, 2 * band + 1, column);
        m_entries[i] = edit;
    }

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancelButton");
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QHBoxLayout;
    body->addWidget(new VacuumTablePicture(this));
    body->addLayout(grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        for (std::size_t i = 0; i < kVacuumEntryCount; ++i)
            m_controller.entries[i] = m_entries[i]->text().toStdString();
        // Closes only when every entry holds a command; what was stored stays either way.
        if (m_controller.ok())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_controller.open();
    for (std::size_t i = 0; i < kVacuumEntryCount; ++i)
        m_entries[i]->setText(QString::fromStdString(m_controller.entries[i]));
}

} // namespace torvelix
