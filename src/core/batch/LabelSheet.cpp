/*
 * Reads label text into labels made of rows, then works out where each text goes on a label of a
 * given size. ParseLabels gathers texts into a row until "#" or "$" closes it, and PlaceLabel
 * shares the height among the rows and scales the columns to the width. Positions are in inches
 * from the top left corner, and no drawing is done here.
 */
#include "batch/LabelSheet.h"

#include "util/CText.h"

#include <algorithm>
#include <cctype>

namespace torvelix {

namespace {

// The label file's columns are laid out for a label this wide.
constexpr double kFileLabelWidth = 4.0;      // inches
constexpr double kColumnsPerInch = 1440.0;   // the file's column unit
constexpr double kMargin = 0.06;             // inches kept clear at every edge
constexpr double kFontOfRow = 0.8;           // a font's height in its row's height

bool IsRule(std::string_view text)
{
    return text.size() >= 3 && std::all_of(text.begin(), text.end(), [](char c) { return c == '-'; });
}

// "column,size,text": the text keeps its commas.
std::optional<LabelText> ParseTextLine(std::string_view line)
{
    // For "1440,12,SMITH, LOT 4" the column is 1440, the size 12 and the text "SMITH, LOT 4". A
    // line with fewer than two commas, or with a sign or blank in its numbers, is no text and
    // ParseLabels passes over it.
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string column(line.substr(0, first));
    const std::string size(line.substr(first + 1, second - first - 1));
    auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (!digits(column) || !digits(size))
        return std::nullopt;
    return LabelText{CAtoi(column.c_str()), CAtoi(size.c_str()), std::string(line.substr(second + 1))};
}

} // namespace

std::vector<Label> ParseLabels(std::string_view text)
{
    std::vector<Label> labels;
    Label label;
    LabelRow row;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == "#") {
            // An empty row is kept too, because it takes up height as a blank line on the label.
            label.push_back(std::move(row));
            row.clear();
        } else if (line == "$") {
            // Here an empty row is dropped, so a "#" just before the "$" adds no blank row at the
            // bottom.
            if (!row.empty())
                label.push_back(std::move(row));
            row.clear();
            labels.push_back(std::move(label));
            label.clear();
        } else if (const auto item = ParseTextLine(line)) {
            row.push_back(*item);
        }
    }
    // Text that ends without a closing "$" still gives its last row and label.
    if (!row.empty())
        label.push_back(std::move(row));
    if (!label.empty())
        labels.push_back(std::move(label));
    return labels;
}

std::vector<PlacedLabelText> PlaceLabel(const Label& label, double widthInches, double heightInches)
{
    std::vector<PlacedLabelText> placed;
    auto isLarge = [](const LabelRow& row) {
        return std::any_of(row.begin(), row.end(), [](const LabelText& t) { return t.size > 10; });
    };
    double units = 0;
    for (const LabelRow& row : label)
        units += isLarge(row) ? 2.0 : 1.0;
    // Leaves room between the margins, which the clamps below need: their lower bound must not
    // exceed the upper. Written with "!", the tests also turn away NaN.
    if (units <= 0 || !(widthInches > 2 * kMargin) || !(heightInches > 2 * kMargin))
        return placed;
    // A row with any text above size 10 counts as two units. One such row and three small ones on
    // a 2 inch label give (2 - 0.12) / 5 = 0.376 inches a unit.
    const double rowHeight = (heightInches - 2 * kMargin) / units;
    const double scale = widthInches / kFileLabelWidth;
    const double right = widthInches - kMargin;
    double top = kMargin;
    for (const LabelRow& row : label) {
        const double height = rowHeight * (isLarge(row) ? 2.0 : 1.0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const LabelText& item = row[i];
            PlacedLabelText out;
            out.x = std::clamp(item.column / kColumnsPerInch * scale, kMargin, right);
            // The next text of the row that starts farther right ends this one's room.
            double end = right;
            // Looks at the whole row, so the texts need not be sorted by column. On a 4 inch label
            // with columns 0 and 2880, the first text starts at 0.06 and ends at 2 - 0.06 = 1.94,
            // leaving 1.88 inches.
            for (const LabelText& other : row)
                if (other.column > item.column)
                    end = std::min(end, std::clamp(other.column / kColumnsPerInch * scale, kMargin, right) - kMargin);
            out.maxWidth = std::max(0.0, end - out.x);
            out.large = item.size > 10;
            out.height = (out.large ? 2.0 : 1.0) * rowHeight * kFontOfRow;
            // Small and large texts in one row share a bottom edge, a tenth of a unit above the
            // row's end; the baseline lies a fifth of the text's height above that.
            out.baseline = top + height - rowHeight * (1.0 - kFontOfRow) / 2.0 - out.height * 0.2;
            out.rule = IsRule(item.text);
            if (out.rule) {
                // A rule is centred in its row and runs to the right margin, whatever texts stand
                // beside it.
                out.baseline = top + height / 2.0;
                out.maxWidth = right - out.x;
            }
            out.text = item.text;
            placed.push_back(std::move(out));
        }
        top += height;
    }
    return placed;
}

} // namespace torvelix
