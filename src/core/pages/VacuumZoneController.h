#pragma once
// The vacuum-zone commands dialog without its window: the ten controller commands that
// switch the table's vacuum zones, as text, in the dialog's order.

#include <array>
#include <cstddef>
#include <string>

namespace torvelix {

struct MachineSetup;

inline constexpr std::size_t kVacuumEntryCount = 10;

// The entries in their order: zones 1 to 4, left then right side of each, then the two
// all-off commands. Shown bottom to top, zone 1 lowest.
struct VacuumZoneEntry {
    const char* caption; // "Left Zone 1 On Command"
    const char* key;     // VACZONE1L
    int zone;            // 1..4, 0 for an all-off command
    bool rightSide;
};
extern const std::array<VacuumZoneEntry, kVacuumEntryCount> kVacuumZoneEntries;

// The setting behind entry (0..9).
std::string& VacuumZoneCommand(MachineSetup& setup, std::size_t entry);

class VacuumZoneController {
public:
    explicit VacuumZoneController(MachineSetup& setup);

    std::array<std::string, kVacuumEntryCount> entries;

    // Fills the entries in order from their settings, up to the first empty setting;
    // the entries after it stay empty.
    void open();
    // Stores each entry in order up to the first empty one. True (the dialog closes)
    // only when all ten hold text; otherwise it stays open without a message, keeping
    // what was stored.
    bool ok();

private:
    MachineSetup& m_setup;
};

} // namespace torvelix
