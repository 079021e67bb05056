/*
 * Turns a board plan into what the shop works from: a sheet holding the boards to pull and the
 * layouts to cut, and two CSV texts made from it. CutSheetOf copies what is needed out of the
 * plan, so the CSV functions depend on the sheet alone.
 */
#include "batch/CutList.h"

#include "util/CText.h"
#include "util/TextFile.h"

#include <cmath>

namespace torvelix {

namespace {

// A field as a spreadsheet reads it back: quoted when it holds a comma, a quote or a
// line end.
std::string csvField(const std::string& text)
{
    // Inner quotes are doubled: 5" oak becomes "5"" oak".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string feetText(double feet) { return CFormat("%g", feet); }

} // namespace

std::string FeetInchesSixteenths(double inches)
{
    // NaN, infinity and negative lengths have no tape reading, and casting the first two to an
    // integer would be undefined.
    if (!std::isfinite(inches) || inches < 0.0)
        return "?";
    // Lengths are kept to the thousandth: 96.6875 is 96 11/16 exactly, not a hair over.
    const long long sixteenths = static_cast<long long>(std::ceil(inches * 16.0 - 1e-4));
    // Rounding is done before the split, so it carries: 11.97 in is 191.52 sixteenths, rounded up
    // to 192, which is 1 foot and nothing left.
    const long long feet = sixteenths / 192;
    const long long rest = sixteenths % 192;
    const long long whole = rest / 16;
    long long numerator = rest % 16;
    long long denominator = 16;
    // Reduces 14/16 to 7/8. Zero must be kept out, as it stays even forever.
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    std::string text = CFormat("%lld\u2032 %lld", feet, whole);
    if (numerator != 0)
        text += CFormat(" %lld/%lld", numerator, denominator);
    return text + "\u2033";
}

CutSheet CutSheetOf(const BoardPlan& plan, const std::string& jobFile)
{
    CutSheet sheet;
    sheet.jobFile = jobFile;
    sheet.pull = plan.totals();
    for (const PlanLayout& layout : plan.layouts) {
        // plan.totals() leaves kept layouts out too, so the pull list and the layouts cover the
        // same boards.
        if (layout.kept)
            continue;
        CutLayout cut;
        cut.layout = layout.layout;
        cut.material = layout.material;
        cut.feet = layout.feet;
        cut.boards = layout.boards;
        cut.waste = layout.waste;
        cut.wastePercent = layout.wastePercent();
        for (const BatchRecord& record : layout.records)
            cut.stringers.push_back({record.job, record.customer, StringerTypeName(record.stringerType),
                                     record.stringerLength, record.additionalSpace});
        sheet.layouts.push_back(std::move(cut));
    }
    return sheet;
}

std::string PullListCsv(const CutSheet& sheet)
{
    std::string text = "Material,Board Feet,Count\n";
    for (const PlanTotal& total : sheet.pull)
        text += csvField(total.material) + "," + feetText(total.feet) + CFormat(",%d\n", total.boards);
    return WithCrLf(text);
}

std::string CutListCsv(const CutSheet& sheet)
{
    std::string text = "Layout,Material,Board,Boards,Job,Customer,Type,Length,Inches,Waste\n";
    for (const CutLayout& layout : sheet.layouts) {
        // Fills the first four of ten columns for both kinds of line. A stringer's line ends with
        // an empty Waste field.
        const std::string head = CFormat("%d,", layout.layout) + csvField(layout.material) + ","
                                 + csvField(feetText(layout.feet) + " ft") + CFormat(",%d,", layout.boards);
        for (const CutStringer& s : layout.stringers)
            text += head + csvField(s.job) + "," + csvField(s.customer) + "," + s.type + ","
                    + FeetInchesSixteenths(s.inches) + CFormat(",%.3f,\n", s.inches);
        // The five commas leave Job to Inches empty, which puts the waste in the tenth column.
        text += head + ",,,,," + CFormat("%s (%.1f%%)\n", FeetInchesSixteenths(layout.waste).c_str(),
                                         layout.wastePercent);
    }
    return WithCrLf(text);
}

} // namespace torvelix
