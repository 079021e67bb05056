#pragma once
// The labels of output.pnt as a drawing: each label a list of rows, each row the texts
// that stand on it, placed on a label of the shop's size. Any painter (a printer, a
// PDF) draws the placed texts as they come.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// One text line of the label file: "column,size,text". The column is where the text
// starts, in 1/1440 inch on the 4-inch label the file is made for (300, 800, 3180);
// the size is its height class (10 regular, 20 large).
struct LabelText {
    int column = 0;
    int size = 10;
    std::string text;
};
using LabelRow = std::vector<LabelText>; // ended by "#" in the file
using Label = std::vector<LabelRow>;     // ended by "$"

// The labels of a label file's text; lines that are neither a text line nor "#" or
// "$" are passed over, and a last label without its "$" still counts.
std::vector<Label> ParseLabels(std::string_view text);

// A text placed on one label, in inches from the label's top left corner.
struct PlacedLabelText {
    double x = 0;        // where the text starts
    double baseline = 0; // the text's base line
    double height = 0;   // the font's height (ascent and descent)
    double maxWidth = 0; // room before the next text of the row or the label's edge
    bool large = false;  // a size 20 text (the job name)
    bool rule = false;   // a row of hyphens, drawn as a line from x to x + maxWidth
    std::string text;
};

// The texts of one label on a label width x height inches: the columns scaled from
// the 4-inch label to the width, the rows sharing the height (a large row takes two
// regular rows), inside a small margin.
std::vector<PlacedLabelText> PlaceLabel(const Label& label, double widthInches, double heightInches);

// What printing labels on the system's printer came to.
enum class LabelPrintOutcome { Printed, Cancelled, NoPrinter, Failed };

// What the window does with labels; empty without a window.
struct LabelOutput {
    // Prints the labels copies times on the label printer (asked for the first time).
    std::function<LabelPrintOutcome(const std::vector<Label>& labels, int copies)> print;
    // Writes the labels to a PDF file, one label a page; empty when written, else why
    // ("PATH: REASON").
    std::function<std::string(const std::vector<Label>& labels, const std::filesystem::path& pdf)> writePdf;
};

} // namespace torvelix
