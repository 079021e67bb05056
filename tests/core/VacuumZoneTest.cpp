/*
 * Checks how ten vacuum commands travel between the machine setup and the dialog's entries. One
 * helper fills each setting with distinct text, and the tests compare both sides by index after
 * open() and ok(). Both calls work from entry 0 upwards and stop at the first empty text.
 */
#include "settings/MachineSetup.h"
#include "pages/VacuumZoneController.h"

#include <gtest/gtest.h>

#include <string>

namespace torvelix {
namespace {

MachineSetup AllCommandsSet()
{
    MachineSetup setup;
    // The number is the index plus 100, so a misplaced value shows its origin: index 6 gives
    // "M106", expected in vacZoneLeft[3].
    for (size_t i = 0; i < kVacuumEntryCount; ++i)
        VacuumZoneCommand(setup, i) = "M" + std::to_string(100 + i);
    return setup;
}

TEST(VacuumZone, EntriesFollowTheSettingsInTheirOrder)
{
    MachineSetup setup = AllCommandsSet();
    EXPECT_EQ(setup.vacZoneLeft[0], "M100");
    EXPECT_EQ(setup.vacZoneRight[0], "M101");
    EXPECT_EQ(setup.vacZoneLeft[3], "M106");
    EXPECT_EQ(setup.vacZoneRight[3], "M107");
    EXPECT_EQ(setup.leftVacOff, "M108");
    EXPECT_EQ(setup.rightVacOff, "M109");
    EXPECT_STREQ(kVacuumZoneEntries[0].caption, "Left Zone 1 On Command");
    EXPECT_STREQ(kVacuumZoneEntries[7].caption, "Right Zone 4 On Command");
    EXPECT_STREQ(kVacuumZoneEntries[9].caption, "Right All Off");
}

TEST(VacuumZone, OpeningStopsAtTheFirstEmptySetting)
{
    struct Case {
        size_t emptySetting; // kVacuumEntryCount: none
        size_t filled;
    } cases[] = {{0, 0}, {3, 3}, {9, 9}, {kVacuumEntryCount, kVacuumEntryCount}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptySetting);
        MachineSetup setup = AllCommandsSet();
        if (c.emptySetting < kVacuumEntryCount)
            VacuumZoneCommand(setup, c.emptySetting).clear();
        VacuumZoneController dialog(setup);
        dialog.open();
        // With setting 3 empty, entries 4 to 9 must be blank too, although their settings still
        // hold "M104" to "M109".
        for (size_t i = 0; i < kVacuumEntryCount; ++i)
            EXPECT_EQ(dialog.entries[i], i < c.filled ? VacuumZoneCommand(setup, i) : "") << i;
    }
}

TEST(VacuumZone, OkStoresUpToTheFirstEmptyEntryAndClosesOnlyWhenAllHoldText)
{
    MachineSetup setup = AllCommandsSet();
    VacuumZoneController dialog(setup);
    dialog.open();
    dialog.entries = {};
    for (size_t i = 0; i < 4; ++i)
        dialog.entries[i] = "NEW" + std::to_string(i);
    dialog.entries[6] = "AFTER A GAP";
    // Refusal does not undo the storing: settings 0 to 3 are already new, while entry 6, beyond
    // the gap at 4, leaves "M106" in place.
    EXPECT_FALSE(dialog.ok()); // stays open
    for (size_t i = 0; i < kVacuumEntryCount; ++i)
        EXPECT_EQ(VacuumZoneCommand(setup, i), i < 4 ? "NEW" + std::to_string(i) : "M" + std::to_string(100 + i))
            << i;

    for (size_t i = 4; i < kVacuumEntryCount; ++i)
        dialog.entries[i] = "Z" + std::to_string(i);
    EXPECT_TRUE(dialog.ok());
    EXPECT_EQ(setup.rightVacOff, "Z9");
    EXPECT_EQ(setup.vacZoneLeft[2], "Z4");
}

} // namespace
} // namespace torvelix
