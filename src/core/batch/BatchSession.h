#pragma once
// The batch page's job file and its selection: owned by the batch page's controller and
// handed to what reads or changes the list (the layout drawing, Return Stringer).

#include "batch/BatchRecord.h"
#include "batch/BatchStore.h"
#include "check/ProgramCheck.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace torvelix {

// Where a job loaded from the batch list into the Box or Miter Rise page stands: being
// edited there, given back (the batch list is rebuilt when shown next), or neither.
enum class BatchReturn { Idle, Editing, Returned };

// The batch page's job file and its selection. It lives as long as the batch page; a
// new job file replaces the store.
struct BatchSession {
    BatchStore store;
    int selectedLine = -1;   // the list line selected, -1 none
    int selectedLayout = -1; // its layout index, -1 none
    std::filesystem::path lastJobFolder; // where Browse opens
    // The layout the last Run cut: its records as they stood before the Run marked every
    // one of them Finished (so which were cut and which skipped), and the check of the
    // program written. A drawing of that layout shows what was cut.
    struct LastRun {
        int layoutIndex = -1;
        std::vector<BatchRecord> records;
        std::optional<CheckResult> check;
    };
    LastRun lastRun;
    // The record out for editing on the Box page, and on the Miter Rise page.
    BatchReturn boxReturn = BatchReturn::Returned;
    BatchReturn miterReturn = BatchReturn::Returned;
};

} // namespace torvelix
