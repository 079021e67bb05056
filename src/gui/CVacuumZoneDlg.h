#pragma once

#include "pages/VacuumZoneController.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace torvelix {

struct MachineSetup;

// "Vacuum Zone Commands": the ten commands that switch the table's vacuum zones, beside
// a picture of the table, laid out bottom to top as the zones lie on the table.
class CVacuumZoneDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVacuumZoneDlg(MachineSetup& setup, QWidget* parent = nullptr);

    QLineEdit* entry(std::size_t index) const { return m_entries.at(index); }

private:
    VacuumZoneController m_controller;
    std::array<QLineEdit*, kVacuumEntryCount> m_entries{};
};

} // namespace torvelix
