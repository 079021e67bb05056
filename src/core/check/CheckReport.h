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

// The verdict a Run's status line gives, naming the warnings: "OK", "OK, 1 warning: a
// feed move before any feed rate", "2 errors, 2 warnings: ...; ...".
std::string CheckRunVerdict(const CheckResult& result);
// The warnings alone, named: "1 warning: a feed move before any feed rate"; empty
// without warnings.
std::string CheckWarningsNamed(const CheckResult& result);

// A Run's status line for the window: the line with the check's verdict, then, after a
// tab, its warnings named (the window shows them beside the line).
std::string WithWarningsNamed(const std::string& line, const CheckResult* check);

// A warning in a few words: its sentence up to its first colon or full stop, in lower
// case ("a feed move before any feed rate").
std::string WarningSummary(const CheckFinding& finding);

// The status line after a Run the operator stopped at the check's errors: "Nothing
// written: the program check found 116 errors."
std::string NothingWrittenStatus(const CheckResult& result);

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

// Parts of a check's JSON object, each ending in ",\n": the opening brace with the file,
// ok, errors and warnings; the findings array; the Z and W heads' figures.
std::string JsonCheckOpening(const CheckResult& result, const std::string& file);
std::string JsonFindings(const CheckResult& result);
std::string JsonHeadFigures(const CheckFigures& figures);

// The findings and figures as one JSON object (file: the program's name, as given).
std::string CheckJson(const CheckResult& result, const std::string& file);

} // namespace torvelix
