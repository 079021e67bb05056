#include "drawing/DrawingDxf.h"

#include "util/TextFile.h"

#include <dl_dxf.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

namespace torvelix {

namespace {

// AutoCAD colour index of each layer, in the order of DrawingLayer.
constexpr int kLayerColour[kDrawingLayerCount] = {
    7, // BOARD: black on white
    5, // ROUTE: blue
    1, // CUTOFF: red
    6, // MITER: magenta
    3, // DRILL: green
    8, // STAIR: grey
    4, // DIMENSIONS: cyan
    7, // TEXT
    32, // FINISHED: brown
};

// dxflib's ASCII writer with its group codes and values kept in memory: nothing goes
// through a scratch file (no temporary folder needed, no write error left unseen). Its
// real and hex values are formatted by dxflib itself and come here as strings; a code
// and its value are written as dxflib writes them, a line each, the code right-aligned
// in three columns.
class MemoryDxfWriter : public DL_WriterA {
public:
    // The base's own file stream is given no name: it opens nothing and is never used.
    explicit MemoryDxfWriter(DL_Codes::version version)
        : DL_WriterA("", version)
    {
    }
    void dxfInt(int gc, int value) const override { line(gc, std::to_string(value)); }
    void dxfString(int gc, const char* value) const override
    {
        if (value)
            line(gc, value);
    }
    void dxfString(int gc, const std::string& value) const override { line(gc, value); }
    std::string take() { return std::move(m_text); }

private:
    void line(int gc, std::string_view value) const
    {
        m_text += gc < 10 ? "  " : gc < 100 ? " " : "";
        m_text += std::to_string(gc);
        m_text += '\n';
        m_text += value;
        m_text += '\n';
    }
    mutable std::string m_text;
};

void writeTables(DL_Dxf& dxf, DL_WriterA& dw)
{
    dw.sectionTables();
    dxf.writeVPort(dw);

    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();

    // One more than the drawing's own layers, for layer "0", which is written first.
    dw.tableLayers(kDrawingLayerCount + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (int i = 0; i < kDrawingLayerCount; ++i)
        dxf.writeLayer(dw, DL_LayerData(LayerName(static_cast<DrawingLayer>(i)), 0),
                       DL_Attributes("", kLayerColour[i], 0, "CONTINUOUS", 1.0));
    dw.tableEnd();

    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 0.25, "txt", ""));
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    // The blocks are opened and ended with nothing in them: the drawing itself goes into the
    // entities section.
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();
}

// Colour 256 is DXF's value for "by layer": an entity takes the colour writeTables gave its layer.
DL_Attributes on(DrawingLayer layer) { return DL_Attributes(LayerName(layer), 256, 0, "BYLAYER", 1.0); }

void writeText(DL_Dxf& dxf, DL_WriterA& dw, const DrawingText& text, double height)
{
    // Centred on its base line point (horizontal justification 1); dxflib takes radians.
    const double radians = text.angleDegrees * std::numbers::pi / 180.0;
    // The point is passed twice, as insertion and as alignment point, since DXF readers place
    // justified text by the second.
    dxf.writeText(dw,
                  DL_TextData(text.at.x, text.at.y, 0.0, text.at.x, text.at.y, 0.0, height, 1.0, 0,
                              text.leftAligned ? 0 : 1, 0, text.text, "Standard", radians),
                  on(text.layer));
}

} // namespace

std::optional<std::string> RenderDrawingDxf(const DrawingSheet& sheet)
{
    {
        DL_Dxf dxf;
        auto dw = std::make_unique<MemoryDxfWriter>(DL_Codes::AC1015);
        dxf.writeHeader(*dw);
        dw->dxfString(9, "$INSUNITS");
        dw->dxfInt(70, 1); // inches
        dw->dxfString(9, "$MEASUREMENT");
        dw->dxfInt(70, 0); // imperial
        dw->sectionEnd();
        writeTables(dxf, *dw);

        dw->sectionEntities();
        const double textHeight = DimensionTextHeight(sheet);
        for (const StringerDrawing& drawing : sheet.stringers) {
            const PlacedDrawing placed = PlaceDrawing(drawing, textHeight);
            for (const DrawingLine& line : placed.lines)
                dxf.writeLine(*dw, DL_LineData(line.a.x, line.a.y, 0.0, line.b.x, line.b.y, 0.0), on(line.layer));
            for (const DrawingArc& arc : placed.arcs)
                dxf.writeArc(*dw,
                             DL_ArcData(arc.centre.x, arc.centre.y, 0.0, arc.radius, arc.startDegrees, arc.endDegrees),
                             on(arc.layer));
            for (const DrawingHole& hole : placed.holes) {
                if (hole.diameter > 0.0)
                    dxf.writeCircle(*dw, DL_CircleData(hole.centre.x, hole.centre.y, 0.0, hole.diameter / 2.0),
                                    on(DrawingLayer::Drill));
                else
                    dxf.writePoint(*dw, DL_PointData(hole.centre.x, hole.centre.y, 0.0), on(DrawingLayer::Drill));
            }
            for (const DrawingText& text : placed.texts)
                writeText(dxf, *dw, text, text.height);
        }
        for (const DrawingText& text : SheetTableTexts(sheet, textHeight))
            writeText(dxf, *dw, text, text.height);
        dw->sectionEnd();
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
        return dw->take();
    }
}

bool WriteDrawingDxf(const DrawingSheet& sheet, const std::filesystem::path& path, std::string* why)
{
    const std::optional<std::string> dxf = RenderDrawingDxf(sheet);
    if (!dxf) {
        if (why)
            *why = FileErrorText(path, "the drawing could not be made");
        return false;
    }
    return WriteFileAtomically(path, *dxf, why);
}

} // namespace torvelix
