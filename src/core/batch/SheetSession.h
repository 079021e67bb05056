#pragma once
// Everything the main sheet holds for one run of the program: the shop and the pages'
// state (see PageSession), the batch page's job file, and what the window does for the
// pages. The window's main, the command line's commands and the tests create one.

#include "batch/BatchRecord.h"
#include "batch/BatchStore.h"
#include "batch/LabelSheet.h"
#include "check/ProgramCheck.h"
#include "shared/PageSession.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// The batch page's job file and its selection. It lives as long as the program runs; a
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
};

// What the window does for the pages; each is empty without a window.
struct WindowCalls {
    // Shows another page of the sheet.
    std::function<void(int pageIndex)> switchPage;
    // Starts a program without waiting for it (the label program).
    std::function<void(const std::filesystem::path& program, const std::vector<std::string>& arguments)>
        startProgram;
    // How the window prints labels and writes them to a PDF.
    LabelOutput labelOutput;
};

struct SheetSession : PageSession {
    BatchSession batch;
    WindowCalls window;
};

} // namespace torvelix
