/*
 * Turns batch records into text for the Batch Process page and judges each one under the shop's
 * code profile; nothing here keeps state between calls. The page first passes every record through
 * hold, which widens the columns, and through RecordVerdict in the same pass. Only then does it
 * format the header, and later each line on request, from those same widths. A width changed after
 * the header is made would put lines and names out of step.
 */
#include "pages/BatchList.h"

#include "shared/PageSession.h"
#include "batch/JobLine.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <algorithm>

namespace torvelix {

namespace {

// A length as the file holds it: two decimals where they are exact (7.50), else three
// or a fraction where one is exact (7.375 or 7 15/28): never a rounded 7.38 for 7 3/8.
std::string ListNumber(float value)
{
    const std::string two = CFormat("%2.2f", static_cast<double>(value));
    // The text is narrowed back to float before comparing: 7.1 held as a float differs from the
    // double 7.1, so comparing as doubles would reject "7.10".
    if (ToFloat(CStrtod(two.c_str())) == value)
        return two;
    const std::string exact = ExactInchText(value);
    const std::optional<double> read = ParseInches(exact);
    // Text that does not parse, or reads back as another float, is dropped for the two-decimal
    // form, so a number is always shown.
    return read && ToFloat(*read) == value ? exact : two;
}

} // namespace

std::string FormatListLine(const BatchRecord& r, const BatchListWidths& widths)
{
    const std::string layout = CFormat("%03d", r.layout);
    const std::string board = ListNumber(r.boardLength);
    const std::string steps = CFormat("%02d", r.steps);
    const std::string rise = ListNumber(r.rise);
    const std::string run = ListNumber(r.run);
    // The width in a %*s format only pads and never shortens, so longer names are cut here first
    // to keep later columns in place.
    auto cut = [](const std::string& text, int width) { return text.substr(0, static_cast<size_t>(width)); };
    std::string line = CFormat("%3s %-*s %5s %4s %2s %5s %5s %*s %*s", layout.c_str(), widths.job,
                               cut(r.job, widths.job).c_str(), board.c_str(),
                               StringerTypeName(r.stringerType).substr(0, 5).c_str(), steps.c_str(), rise.c_str(),
                               run.c_str(), widths.top, cut(r.topCutName, widths.top).c_str(), widths.bottom,
                               cut(r.bottomCutName, widths.bottom).c_str());
    // The length is rounded to two decimals, unlike the numbers from ListNumber: 120.375 shows as
    // 120.38.
    if (widths.length)
        line += CFormat(" %8.2f", static_cast<double>(r.stringerLength));
    return line;
}

// Widths only grow, so records can come in any order and the starting widths stay the minimum: a
// 25-character job moves 12 to 25, a 5-character one leaves it.
void BatchListWidths::hold(const BatchRecord& record)
{
    auto widest = [](int& width, const std::string& text) {
        // The cap keeps one very long name from padding every line of the list to its size.
        width = std::max(width, static_cast<int>(std::min<size_t>(text.size(), 200)));
    };
    widest(job, record.job);
    widest(top, record.topCutName);
    widest(bottom, record.bottomCutName);
}

// The format strings repeat the field widths of FormatListLine, so a column changed there must be
// changed in both strings here.
std::vector<std::string> FormatListHeader(const BatchListWidths& widths)
{
    // Each name stands over its column as the line's numbers stand: left for the job,
    // right for the rest.
    std::string names = CFormat("%3s %-*s %5s %4s %2s %5s %5s %*s %*s", "Lay", widths.job, "Job", "Board",
                                "Type", "Rs", "Rise", "Run", widths.top, "Top", widths.bottom, "Bottom");
    std::string units = CFormat("%3s %-*s %5s %4s %2s %5s %5s %*s %*s", "", widths.job, "", "ft", "", "",
                                "in", "in", widths.top, "", widths.bottom, "");
    if (widths.length) {
        names += CFormat(" %8s", "Length");
        units += CFormat(" %8s", "in");
    }
    // The code profile's verdict follows every line.
    names += CFormat("  %-5s", "Code");
    return {names, units};
}

// The verdict rests on steps, rise and run, not on the record's stored lengths; cut types other
// than box keep the default nosing of StairFacts.
JobVerdict RecordVerdict(PageSession& session, const BatchRecord& record)
{
    StairFacts facts;
    facts.figures = ComputeStairFigures(record.steps, record.rise, record.run);
    // A housed stringer's treads stand out over the riser face by the configured nose overhang.
    if (record.cutType == kBatchBox)
        facts.nosing = session.stringer.box.noseOverhang;
    return FactsVerdict(session, facts);
}

std::vector<std::string> StringerInformation(const BatchRecord& r)
{
    // Lengths in inches; the board length is the one figure in feet.
    auto real = [](const char* label, float value, const char* unit = "in") {
        // Three decimals may round here: 7 15/28 shows as 7.536, where the list can show the
        // fraction.
        return CFormat("%s: %.3f %s", label, static_cast<double>(value), unit);
    };
    const char* flag = r.runFlag == kRunFlagSkip ? "Skip" : r.runFlag == kRunFlagRun ? "Run" : "Finished";
    // Cut names are looked up from the cut type and code, so they do not depend on the stored
    // names that the list line prints.
    return {
        CFormat("Layout: %d", r.layout),
        "Job: " + r.job,
        "Route: " + r.route,
        r.cutType == kBatchBox ? "Cut Type: Box" : r.cutType == kBatchMiterRise ? "Cut Type: Miter Rise" : "Cut Type: ",
        real("Board Length", r.boardLength, "ft"),
        "Stringer Type: " + StringerTypeName(r.stringerType),
        real("Rise", r.rise),
        real("Run", r.run),
        CFormat("Steps: %d", r.steps),
        "Top Cut: " + TopCutName(r.cutType, r.topCut),
        "Bottom Cut: " + BottomCutName(r.cutType, r.bottomCut),
        real("Top Cut Length", r.topCutLength),
        real("Bottom Cut Length", r.bottomCutLength),
        real("Stringer Length", r.stringerLength),
        real("Top Allowance", r.topAllowance),
        real("Bottom Allowance", r.bottomAllowance),
        std::string("Run Flag: ") + flag,
        "Customer: " + r.customer,
        "Lot: " + r.lot,
        "SubDiv: " + r.subDiv,
        "Location: " + r.location,
        real("Additional Space", r.additionalSpace),
        "Notes 1: " + r.notes1,
        "Notes 2: " + r.notes2,
    };
}

} // namespace torvelix
