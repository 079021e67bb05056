#pragma once
// What the window does for the batch page: owned by the window (or the command line) and
// handed to the batch page's controller.

#include "batch/LabelSheet.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace torvelix {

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

} // namespace torvelix
