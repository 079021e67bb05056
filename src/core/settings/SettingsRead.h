#pragma once

#include <string>
#include <vector>

namespace torvelix {

// A value a reader did not use because it lies beyond its range: the line goes on being
// read, and the file is not written over at exit (it is the operator's to mend).
struct RefusedValue {
    int lineNumber = 0;   // 1-based
    std::string lineText; // the line as it stood in the file
    std::string reason;   // "CLEARANCE must be between -12 and 24 inches"
};

// How a settings file read ended: ok, or where and why it stopped.
struct SettingsRead {
    bool ok = true;
    int lineNumber = 0;   // 1-based line that stopped the read; 0 when the file did not open
    std::string lineText; // that line as it stood in the file (without its line end)
    std::string reason;   // why it stopped, in words
    std::vector<RefusedValue> refused; // values left unused, in the order of the file

    static SettingsRead success() { return {}; }
    static SettingsRead failure(int lineNumber, std::string lineText, std::string reason)
    {
        return {false, lineNumber, std::move(lineText), std::move(reason), {}};
    }
};

} // namespace torvelix
