#pragma once
// The program check put into words: the one-line status under the preview and after
// "Material Length Required", the finding lines, the question before writing a program
// with errors, and the JSON for other tools.

#include "check/ProgramCheck.h"

#include <string>

namespace torvelix {

// "45 s", "12 min 34 s", "1 h 05 min" (rounded to the second).
std::string FormatRunTime(double seconds);

// "Check: OK — 12 min 34 s, 2 tool changes" (", 1 warning" when there are warnings), or
// "Check: 3 errors — line 88, Z head: The Z head leaves the table: ..." naming the first.
std::string CheckStatusLine(const CheckResult& result);

// "OK", "3 errors" (", 1 warning" added when withWarnings): the check in a few words, as
// the status bar after a Run and the drawing sheet show it.
std::string CheckVerdict(const CheckResult& result, bool withWarnings);

// "line 88, Z head: The Z head leaves ... (G1 X61.250 Y12.000)".
std::string FormatFinding(const CheckFinding& finding);

// Every finding, errors first, one a line ("error: ...", "warning: ..."), at most limit
// lines and a last line saying how many more there are.
std::string FormatFindings(const CheckResult& result, size_t limit);

// The question a Run asks when the check found errors: the first ten with their line
// numbers, then whether to write the program anyway.
std::string CheckRunQuestion(const CheckResult& result);

// A JSON string of text (quoted, escaped) and a JSON number ("%.3f"; null when not finite).
std::string JsonText(std::string_view text);
std::string JsonNumber(double value);
// "Z", "W", "ZW" or "" for no head: a finding's head in JSON.
const char* JsonHead(CheckHead head);

// The findings and figures as one JSON object (file: the program's name, as given).
std::string CheckJson(const CheckResult& result, const std::string& file);

} // namespace torvelix
