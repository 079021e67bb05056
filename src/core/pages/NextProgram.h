#pragma once
// The program a stringer page's Run writes next, as the page's last Recompute generated
// and checked it, with what it was made from: a Run whose job is still the same writes
// this very text instead of generating it again.

#include "job/StairJob.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"

#include <string>
#include <vector>

namespace torvelix {

struct PageSession;
class PageFields;
struct PageDescription;

// What a page's program is made from: the page's fields as typed, the job read from them,
// the shop's settings and the start Y on each fixture. Two equal inputs make the same
// program.
struct ProgramInputs {
    std::string fields;
    StairJob job;
    MachineSetup setup;
    StringerSettings stringer;
    std::string shop;
    std::vector<float> boxFixtureY;
    std::vector<float> miterFixtureY;

    bool operator==(const ProgramInputs&) const = default;
};

// The inputs as they stand now. The material length, the shift distance (both shown by
// the recompute itself, after it generated) and the page the window shows last are not
// inputs.
ProgramInputs CurrentProgramInputs(const PageSession& session, PageFields& fields, const PageDescription& page,
                                   const StairJob& job);

struct NextProgram {
    ProgramInputs inputs;
    std::string text;  // the program as the Run writes it (before any translation)
    int setting = 0;   // 0: the page's one program; 1 or 2: that setting of two
};

} // namespace torvelix
