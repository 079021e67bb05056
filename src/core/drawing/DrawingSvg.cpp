/*
 * Builds a whole SVG document in memory from a drawing sheet, and can hand that text on to be
 * written to a file. RenderDrawingSvg first fixes the text height, the table rows and the page
 * edges, because the opening tag and the flip of y both need them before any shape is put out.
 * Each stringer is then placed and passed to SvgSheet, which appends one element per shape to a
 * single growing string; the job table and the colour legend come last. The same text height has
 * to go into measuring, placing and the table, or the page would not fit what is drawn on it.
 */
#include "drawing/DrawingSvg.h"

#include "util/CText.h"
#include "util/TextFile.h"

#include <cmath>

namespace torvelix {

namespace {

// Works one character at a time, so the ampersand of a replacement is never escaped again. The
// unsigned cast lets UTF-8 bytes of 0x80 and above through where char is signed. A line break is
// dropped, not turned into a space.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

std::string colour(DrawingLayer layer)
{
    const LayerColour c = ColourOf(layer);
    return CFormat("rgb(%d,%d,%d)", c.r, c.g, c.b);
}

// Drawing y grows up the sheet, SVG y down it: every y is measured down from top.
class SvgSheet {
public:
    explicit SvgSheet(double top) : m_top(top) {}

    void line(const DrawingLine& l)
    {
        m_svg += CFormat("<line x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\" stroke=\"%s\"/>\n", l.a.x,
                         y(l.a.y), l.b.x, y(l.b.y), colour(l.layer).c_str());
    }
    // SVG takes an arc as two end points and a radius, which fit a short and a long arc, so the
    // large-arc flag must be 1 when the sweep is over 180 degrees.
    void arc(const DrawingArc& a)
    {
        const double pi = std::acos(-1.0);
        const double s = a.startDegrees * pi / 180.0;
        double sweep = a.endDegrees - a.startDegrees;
        // An arc may run through 0 degrees: from 350 to 10 the difference is -340, which becomes a
        // sweep of 20.
        while (sweep <= 0.0)
            sweep += 360.0;
        const double e = s + sweep * pi / 180.0;
        // Counter-clockwise on the drawing is counter-clockwise on the screen: sweep flag 0.
        m_svg += CFormat("<path d=\"M %.4f %.4f A %.4f %.4f 0 %d 0 %.4f %.4f\" stroke=\"%s\"/>\n",
                         a.centre.x + a.radius * std::cos(s), y(a.centre.y + a.radius * std::sin(s)), a.radius,
                         a.radius, sweep > 180.0 ? 1 : 0, a.centre.x + a.radius * std::cos(e),
                         y(a.centre.y + a.radius * std::sin(e)), colour(a.layer).c_str());
    }
    // Here mark is the length of each arm of the cross, in inches, and is used only when the
    // diameter is 0.
    void hole(const DrawingHole& h, double mark)
    {
        const std::string c = colour(DrawingLayer::Drill);
        if (h.diameter > 0.0) {
            m_svg += CFormat("<circle cx=\"%.4f\" cy=\"%.4f\" r=\"%.4f\" stroke=\"%s\"/>\n", h.centre.x,
                             y(h.centre.y), h.diameter / 2.0, c.c_str());
            return;
        }
        // A hole of unknown size: a cross on its centre.
        m_svg += CFormat("<path d=\"M %.4f %.4f L %.4f %.4f M %.4f %.4f L %.4f %.4f\" stroke=\"%s\"/>\n",
                         h.centre.x - mark, y(h.centre.y), h.centre.x + mark, y(h.centre.y), h.centre.x,
                         y(h.centre.y - mark), h.centre.x, y(h.centre.y + mark), c.c_str());
    }
    void text(const DrawingText& t)
    {
        m_svg += CFormat("<text x=\"%.4f\" y=\"%.4f\" font-size=\"%.4f\" text-anchor=\"%s\" fill=\"%s\"", t.at.x,
                         y(t.at.y), t.height, t.leftAligned ? "start" : "middle", colour(t.layer).c_str());
        // SVG turns clockwise for a positive angle and the drawing counter-clockwise, hence the
        // minus sign. The turn is about the text's own anchor, given in flipped coordinates.
        if (t.angleDegrees != 0.0)
            m_svg += CFormat(" transform=\"rotate(%.3f %.4f %.4f)\"", -t.angleDegrees, t.at.x, y(t.at.y));
        m_svg += ">" + escaped(t.text) + "</text>\n";
    }
    // An SVG rectangle hangs from its top edge, so the lower edge yUp is raised by size before it
    // is flipped.
    void swatch(double x, double yUp, double size, DrawingLayer layer)
    {
        m_svg += CFormat("<rect x=\"%.4f\" y=\"%.4f\" width=\"%.4f\" height=\"%.4f\" fill=\"%s\" stroke=\"none\"/>\n", x,
                         y(yUp + size), size * 2.0, size, colour(layer).c_str());
    }
    // Added as it stands: text from the job must go through escaped first.
    void raw(const std::string& text) { m_svg += text; }
    const std::string& text() const { return m_svg; }

private:
    // With top at 50, a point at height 48 lands at 2.
    double y(double up) const { return m_top - up; }
    double m_top;
    std::string m_svg;
};

} // namespace

std::string RenderDrawingSvg(const DrawingSheet& sheet)
{
    const double h = DimensionTextHeight(sheet);
    std::vector<DrawingText> table = SheetTableTexts(sheet, h);
    // The legend: one swatch and name a layer, in a row under the table.
    const double legendY = (table.empty() ? SheetBounds(sheet, h).bottom : table.back().at.y) - 2.0 * h;
    const DrawingBounds b = SheetBounds(sheet, h);
    const double margin = 2.0 * h;
    const double left = b.left - margin;
    const double top = b.top + margin;
    // At least 72 text heights wide, which equals the nine legend steps of 8 heights each, however
    // short the board is.
    const double width = std::max(b.right + margin, left + 16.0 * h * kDrawingLayerCount / 2.0) - left;
    const double height = top - (legendY - margin);

    SvgSheet svg(top);
    svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Page size and view box have the same numbers, so one drawing unit is one inch. The box
    // starts at y 0 because SvgSheet already measures from top.
    svg.raw(CFormat("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.3fin\" height=\"%.3fin\" "
                    "viewBox=\"%.4f 0 %.4f %.4f\">\n",
                    width, height, left, width, height));
    if (!sheet.title.empty())
        svg.raw("<title>" + escaped(sheet.title) + "</title>\n");
    // SVG paints in document order, so the white ground must come before the drawing.
    svg.raw(CFormat("<rect x=\"%.4f\" y=\"0\" width=\"%.4f\" height=\"%.4f\" fill=\"white\"/>\n", left, width, height));
    svg.raw("<g fill=\"none\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\" "
            "font-family=\"sans-serif\">\n");
    for (const StringerDrawing& drawing : sheet.stringers) {
        const PlacedDrawing placed = PlaceDrawing(drawing, h);
        for (const DrawingLine& line : placed.lines)
            svg.line(line);
        for (const DrawingArc& arc : placed.arcs)
            svg.arc(arc);
        for (const DrawingHole& hole : placed.holes)
            svg.hole(hole, 0.3 * h);
        for (const DrawingText& text : placed.texts)
            svg.text(text);
    }
    for (const DrawingText& text : table)
        svg.text(text);
    double x = b.left;
    // Walks the layers by number, which needs DrawingLayer to count up from 0 without gaps. A
    // swatch is 2 heights wide and its name starts at 2.5, within a step of 8.
    for (int i = 0; i < kDrawingLayerCount; ++i) {
        const auto layer = static_cast<DrawingLayer>(i);
        svg.swatch(x, legendY, h, layer);
        svg.text({DrawingLayer::Text, {x + 2.5 * h, legendY}, h, 0.0, LayerName(layer), true});
        x += 8.0 * h;
    }
    svg.raw("</g>\n</svg>\n");
    return svg.text();
}

bool WriteDrawingSvg(const DrawingSheet& sheet, const std::filesystem::path& path, std::string* why)
{
    return WriteFileAtomically(path, RenderDrawingSvg(sheet), why);
}

} // namespace torvelix
