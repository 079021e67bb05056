#pragma once
// The stringer pages' jobs, kept for the whole run: filled from the remembered values of
// stringer.ini at start and written back into them at exit.

#include "job/StairJob.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct StringerSettings;

struct PageJobs {
    StairJob box;
    StairJob open;
    StairJob miterRise;
    StairJob openRise;

    int stringersToCut = 0;      // shared by the pages ("Stringers To Cut")
    std::string autoOutputName;  // stringer.tap or stringer2.tap after an automatic Run
    std::filesystem::path lastProgram; // the program file the last Run chose (for its report)
    // Where each page's configuration dialogs open (.BOX, .OPN, .MRS, .ORS by page index):
    // the folder of the last file chosen there.
    std::filesystem::path lastConfigFolder[4];
    // The material the Setup dialog showed last: it opens on it again.
    int setupMaterial = 0;

    // The Box and Miter Rise pages' start Y on each fixture, for this run only (the work
    // offset's Y and the base of the pin test).
    std::vector<float> boxFixtureY;
    std::vector<float> miterFixtureY;
    // The edit-check flag the Miter Rise and Open Rise pages share: set while a
    // recompute validates, cleared when that validation passes.
    bool editCheck = false;
};

// The start Y of fixture on a page (positions: boxFixtureY or miterFixtureY), grown to
// the fixture list first so that a fixture added in Setup starts at its own Y.
float& FixtureYPosition(std::vector<float>& positions, const StringerSettings& settings, int fixture);

// The same start Y, read without growing the positions: the fixture's own Y where the
// page holds none of its own; none when fixture names no entry.
std::optional<float> PageFixtureY(const std::vector<float>& positions, const StringerSettings& settings, int fixture);

// Page jobs from the remembered values, and back.
void LoadPageJobs(PageJobs& pages, const StringerSettings& settings);
void StorePageJobs(const PageJobs& pages, StringerSettings& settings);

} // namespace torvelix
