#pragma once

#include <functional>
#include <string>
#include <string_view>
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

// The failure for settings text holding bytes no settings file holds (a control
// character other than tab, carriage return and line feed, or a NUL): its first such
// line, the bytes shown as "\xNN". Success for plain text.
SettingsRead RefuseBinarySettings(std::string_view text);

// A line as the operator is shown it: without its line end.
std::string ShownSettingsLine(std::string_view raw);

// Reads KEY=value settings text (setup.ini, shop.ini) line by line. Binary text is
// refused; blank lines and "[...]" names and comments are the file's own and skipped; any
// other line without "=" is "not a setting line"; a line applyLine does not take stops
// the read as an "unknown setting". What was applied before the failure keeps its effect.
// A value applyLine leaves unused (it names why in refusal) is noted in refused and the
// read goes on.
SettingsRead ReadKeyValueText(std::string_view text,
                              const std::function<bool(std::string_view raw, std::string& refusal)>& applyLine);

} // namespace torvelix
