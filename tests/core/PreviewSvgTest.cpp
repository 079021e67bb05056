/*
 * Renders a recorded drawing to SVG text and checks the text itself: colours, pixel positions,
 * number of lines and the copy written to disk. The fixture fixes the table, the pen colours and
 * an emptied recorder; a test appends moves or sets pins, renders at 220 x 420 and picks the line
 * elements out of the text with a regular expression. The recorder must be reset before moves are
 * appended.
 */
#include "shared/PageSession.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewSvg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::TempDir;

struct SvgLine {
    int x1, y1, x2, y2;
    std::string stroke;
    bool operator==(const SvgLine&) const = default;
};

std::vector<SvgLine> linesOf(const std::string& svg)
{
    // Matches whole-number coordinates in this attribute order only. A line element written
    // differently is passed over without an error, so a test that relies on the result also checks
    // a count.
    static const std::regex line(R"re(<line x1="(-?\d+)" y1="(-?\d+)" x2="(-?\d+)" y2="(-?\d+)" )re"
                                 R"re(stroke="(rgb\(\d+,\d+,\d+\))"/>)re");
    std::vector<SvgLine> lines;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5]});
    }
    return lines;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class PreviewSvg : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultSettings(session, dir.path());
        // Table 0..20 by 0..40 with a border of 1: 10 pixels an inch on 220 x 420, a table
        // point (x, y) at pixel (10x + 10, 410 - 10y).
        session.setup.tableX = 0.0f;
        session.setup.tableY = 0.0f;
        session.setup.tableW = 20.0f;
        session.setup.tableH = 40.0f;
        session.setup.tableB = 1.0f;
        session.setup.borderColor = {1, 2, 3};
        session.setup.routeColor = {10, 20, 30};
        session.setup.cutoffColor = {200, 0, 0};
        session.stringer.pins = FixturePins{0, 0, 0, 1};
        ASSERT_TRUE(session.recorder.reset());
    }

    // Declared before the session and so destroyed after it: the folder whose path the session was
    // given outlives the session.
    TempDir dir;
    PageSession session;
};

TEST_F(PreviewSvg, IsTheDrawingOnWhiteInThePensColours)
{
    // A feed of a pair: the X head from (5, 10) to (15, 30), the U head from 18 to 8.
    session.recorder.append(kPreviewFeed, {5, 10, 18, 15}, {15, 30, 8, 30}, 0);
    // The rapid adds no line: six remain, four of the outline and one for each head. X head start
    // (5, 10) lands on pixel (60, 310), U head start 18 on (190, 310); both heads share the Y.
    session.recorder.append(kPreviewRapid, {15, 30, 8, 0}, {0, 0, 0, 0}, 0);
    const std::string svg = RenderPreviewSvg(session.setup, session.stringer, session.recorder, 220, 420);

    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"220\" height=\"420\" "
                       "viewBox=\"0 0 220 420\""),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"220\" height=\"420\" "
                       "fill=\"rgb(255,255,255)\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("stroke-width=\"1\""), std::string::npos);
    EXPECT_EQ(occurrences(svg, "<line "), 6u) << "the outline and the two heads' lines";
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    const std::string border = "rgb(1,2,3)";
    const std::string route = "rgb(10,20,30)";
    const std::vector<SvgLine> expected = {
        {10, 10, 210, 10, border},   {210, 10, 210, 410, border},
        {210, 410, 10, 410, border}, {10, 410, 10, 10, border},
        {60, 310, 160, 110, route},  {190, 310, 90, 110, route},
    };
    // The comparison covers order and direction too: the outline first, then the X head, then the
    // U head, each from start to end.
    EXPECT_EQ(linesOf(svg), expected);
}

TEST_F(PreviewSvg, PinMarksAreDrawnInTheirOwnColour)
{
    session.stringer.pins = FixturePins{5, 10, 0, 1};
    Fixture left;
    left.x = 3.0f;
    left.u = 8.0f;
    session.stringer.fixtures = {left};
    const std::vector<SvgLine> lines = linesOf(RenderPreviewSvg(session.setup, session.stringer, session.recorder, 220, 420));
    // Two columns of two marks of four lines after the outline.
    ASSERT_EQ(lines.size(), 4u + 2 * 2 * 4);
    // Starts at 4 to skip the outline. The size check above keeps the loop from passing on an
    // empty list.
    for (size_t i = 4; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].stroke, "rgb(0,150,0)"); // not the cut-off's rgb(200,0,0)
}

TEST_F(PreviewSvg, FileIsWrittenWholeOrNotAtAll)
{
    // The closing 1 marks a single stringer, so its U of 0 is not drawn: four outline lines and
    // one cut make the 5 expected below.
    session.recorder.append(kPreviewFeed, {5, 10, 0, 15}, {15, 30, 0, 30}, 1);
    const std::filesystem::path file = dir / "preview.svg";
    ASSERT_TRUE(WritePreviewSvg(session.setup, session.stringer, session.recorder, file, 220, 420));
    EXPECT_EQ(TempDir::ReadWhole(file), RenderPreviewSvg(session.setup, session.stringer, session.recorder, 220, 420));
    EXPECT_EQ(linesOf(TempDir::ReadWhole(file)).size(), 5u);

    EXPECT_FALSE(WritePreviewSvg(session.setup, session.stringer, session.recorder, dir / "no-such-folder" / "preview.svg", 220, 420));
}

} // namespace
} // namespace torvelix
