#pragma once
// The stringer pages' jobs, kept for the whole run: filled from the remembered values of
// stringer.ini at start and written back into them at exit.

#include "pages/StairJob.h"

#include <filesystem>
#include <string>

namespace torvelix {

struct StringerSettings;

struct PageJobs {
    StairJob box;
    StairJob open;
    StairJob miterRise;
    StairJob openRise;

    int stringersToCut = 0;      // shared by the pages ("Stringers To Cut")
    std::string stringersToCutText; // as typed; empty at start
    std::string autoOutputName;  // stringer.tap or stringer2.tap after an automatic Run
    std::filesystem::path lastOpenConfigFolder; // where the .OPN dialogs open
};

// Page jobs from the remembered values, and back.
void LoadPageJobs(PageJobs& pages, const StringerSettings& settings);
void StorePageJobs(const PageJobs& pages, StringerSettings& settings);

} // namespace torvelix
