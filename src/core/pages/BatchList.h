#pragma once
// The Batch Process page's list: a record's line in the list's columns, the header over
// the lines, a record's verdict under the shop's code profile and its Stringer
// Information.

#include "batch/BatchRecord.h"
#include "shared/JobVerdict.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct PageSession;

// A line's colour follows its record's Run Flag.
enum class LineColour { Skip, Run, Finished }; // grey, red, blue
enum class LineCheck { Unchecked, Checked, Indeterminate };

// One line of the list; its text is the page's lineText (made when asked for: a file of
// 100,000 records is not held as its list's text too).
struct BatchListLine {
    LineColour colour = LineColour::Skip;
    LineCheck check = LineCheck::Unchecked;
    int layoutIndex = 0;
    int recordIndex = 0;
    // The record under the shop's code profile: the list's code column ("meets",
    // "FAILS", or empty when there is nothing to judge) and the verdict in words.
    std::string_view code;    // a text of the program's own
    std::string_view verdict; // the page's: valid until its list is built again
    // The record's Stringer Length is shorter than the board it needs (the selected
    // layout's lines, marked when it is previewed): lengthProblem says why.
    bool shortLength = false;
    // A record refused when the file was read (kept in the file as it stands): listed
    // after the layouts, grey, with its reason as its verdict; it has no record.
    bool refused = false;
};

// The widths of the list's text columns. The defaults cut the job to 12 characters, the
// top cut to 6 and the bottom cut to 13 and give no length; the page's own list is as
// wide as its longest names and shows each stringer's length.
struct BatchListWidths {
    int job = 12;
    int top = 6;
    int bottom = 13;
    bool length = false;

    // Wide enough for the record's job and cut names whole (up to 200 characters).
    void hold(const BatchRecord& record);
};

// The list line of a record: "%3s %-12s %5s %4s %2s %5s %5s %6s %13s" with the default
// widths; " %8.2f" of the stringer length added when the widths have the length column.
std::string FormatListLine(const BatchRecord& record, const BatchListWidths& widths = {});
// The two header lines over such lines: the column names, then their units.
std::vector<std::string> FormatListHeader(const BatchListWidths& widths);
// The record's verdict under the shop's code profile (a box or miter rise stringer).
JobVerdict RecordVerdict(PageSession& session, const BatchRecord& record);
// The lines of the Stringer Information dialog.
std::vector<std::string> StringerInformation(const BatchRecord& record);

} // namespace torvelix
