/*
 * Copies ten vacuum command strings between the machine setup and an editable array.
 * VacuumZoneCommand maps a table row to a reference into the setup, so open reads and ok writes
 * through the same mapping.
 */
#include "pages/VacuumZoneController.h"

#include "settings/MachineSetup.h"

namespace torvelix {

const std::array<VacuumZoneEntry, kVacuumEntryCount> kVacuumZoneEntries = {{
    {"Left Zone 1 On Command", "VACZONE1L", 1, false},
    {"Right Zone 1 On Command", "VACZONE1R", 1, true},
    {"Left Zone 2 On Command", "VACZONE2L", 2, false},
    {"Right Zone 2 On Command", "VACZONE2R", 2, true},
    {"Left Zone 3 On Command", "VACZONE3L", 3, false},
    {"Right Zone 3 On Command", "VACZONE3R", 3, true},
    {"Left Zone 4 On Command", "VACZONE4L", 4, false},
    {"Right Zone 4 On Command", "VACZONE4R", 4, true},
    {"Left All Off", "LEFTVACOFF", 0, false},
    {"Right All Off", "RIGHTVACOFF", 0, true},
}};

std::string& VacuumZoneCommand(MachineSetup& setup, std::size_t entry)
{
    // at() throws std::out_of_range for an entry of 10 or more.
    const VacuumZoneEntry& e = kVacuumZoneEntries.at(entry);
    if (e.zone == 0)
        return e.rightSide ? setup.rightVacOff : setup.leftVacOff;
    // Zones count from 1, the arrays from 0: entry 5 is right zone 3, so vacZoneRight[2].
    const std::size_t zone = static_cast<std::size_t>(e.zone - 1);
    return e.rightSide ? setup.vacZoneRight[zone] : setup.vacZoneLeft[zone];
}

VacuumZoneController::VacuumZoneController(MachineSetup& setup)
    : m_setup(setup)
{
}

void VacuumZoneController::open()
{
    // Clears text from an earlier open, since the loop may stop early.
    entries = {};
    for (std::size_t i = 0; i < kVacuumEntryCount; ++i) {
        const std::string& command = VacuumZoneCommand(m_setup, i);
        if (command.empty())
            break;
        entries[i] = command;
    }
}

bool VacuumZoneController::ok()
{
    for (std::size_t i = 0; i < kVacuumEntryCount; ++i) {
        if (entries[i].empty())
            return false;
        // With entry 3 empty, 0 to 2 are already stored and 3 to 9 keep their old settings.
        VacuumZoneCommand(m_setup, i) = entries[i];
    }
    return true;
}

} // namespace torvelix
