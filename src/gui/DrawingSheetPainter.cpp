/*
 * Lays out a shop drawing on a painter's page and carries such pages to a paged device or into a
 * PDF file. WriteDrawingPdf prepares the page and calls PrintDrawingSheets, which has
 * PaintDrawingSheet fill one page per sheet. That function picks a whole scale, fixes the
 * drawing's place with a Placement and then works down the page: title, stringers, tables, legend.
 * Geometry stays in drawing inches with y upward until Placement::map turns it into device units
 * with y downward; tables are placed in paper inches through Paper. The painter's pen and font are
 * shared state that passes from one step to the next.
 */
#include "DrawingSheetPainter.h"
#include "SheetApplication.h"

#include "util/TextFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <clocale>
#include <cmath>
#include <string>
#include <memory>

namespace torvelix {

namespace {

QColor colourOf(DrawingLayer layer)
{
    const LayerColour c = ColourOf(layer);
    return QColor(c.r, c.g, c.b);
}

// Paper inches to device units and back.
struct Paper {
    double dpi = 72.0;
    double px(double inches) const { return inches * dpi; }
};

// Where the drawing goes on the paper: drawing inches to device units at 1:denominator.
struct Placement {
    // origin, scale and bounds belong together: map() is right only when origin was worked out
    // from these same bounds and this scale.
    DrawingBounds bounds;
    QPointF origin; // device point of (bounds.left, bounds.bottom)
    double scale = 1.0; // device units per drawing inch
    double dpi = 72.0;  // device units per paper inch
    QPointF map(const DrawingPoint& p) const
    {
        // y is subtracted because device units grow downward and drawing inches upward. At 600 dpi
        // and 1:12 the scale is 50, so a point 24 inches right of bounds.left and 10 above
        // bounds.bottom lands 1200 units right of origin and 500 above it.
        return {origin.x() + (p.x - bounds.left) * scale, origin.y() - (p.y - bounds.bottom) * scale};
    }
};

// Must stay in ascending order: SheetScaleDenominator takes the first that fits and falls back to
// the last.
constexpr int kScales[] = {1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};

void drawText(QPainter& painter, const Placement& at, const DrawingText& text)
{
    const double size = text.height * at.scale;
    // Under half a device unit the pixel size would round to 0, which Qt does not accept, and the
    // text could not be read anyway.
    if (size < 0.5 || text.text.empty())
        return;
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    // The move and the turn below belong to this text alone; without save and restore the next
    // text would be placed relative to it.
    painter.save();
    painter.setFont(font);
    painter.setPen(colourOf(text.layer));
    painter.translate(at.map(text.at));
    // Negated because QPainter turns clockwise for positive angles, while the drawing's angles run
    // counter-clockwise.
    painter.rotate(-text.angleDegrees);
    const QString words = QString::fromStdString(text.text);
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(words);
    // The origin is now the text's own point on its baseline. Centred text starts half its width
    // before it, along the turned baseline: 300 units wide, it starts at -150.
    painter.drawText(QPointF(text.leftAligned ? 0.0 : -width / 2.0, 0.0), words);
    painter.restore();
}

// Lines a printed sheet shows clearly: the board 0.7 point wide, the rest 0.45 point.
QPen penFor(DrawingLayer layer, const Placement& at)
{
    QPen pen(colourOf(layer));
    // Taken from the paper's dpi and not from the scale, so strokes are as thick at 1:96 as at
    // full size. At 600 dpi that is 6 units for the board and 3.6 for the rest.
    pen.setWidthF(at.dpi * (layer == DrawingLayer::Board ? 0.010 : 0.006));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawStringers(QPainter& painter, const DrawingSheet& sheet, const Placement& at, double textHeight)
{
    for (const StringerDrawing& drawing : sheet.stringers) {
        // textHeight is in drawing inches and must be the one the bounds in at were computed with,
        // or dimensions could fall outside the area kept for them.
        const PlacedDrawing placed = PlaceDrawing(drawing, textHeight);
        for (const DrawingLine& line : placed.lines) {
            painter.setPen(penFor(line.layer, at));
            painter.drawLine(at.map(line.a), at.map(line.b));
        }
        for (const DrawingArc& arc : placed.arcs) {
            painter.setPen(penFor(arc.layer, at));
            const double r = arc.radius * at.scale;
            const QPointF c = at.map(arc.centre);
            double span = arc.endDegrees - arc.startDegrees;
            // An arc may pass through 0 degrees: from 350 to 10 the difference is -340, which
            // becomes a span of 20. Equal start and end give 360, a full circle.
            while (span <= 0.0)
                span += 360.0;
            // Qt's angles run counter-clockwise on the screen, in sixteenths of a degree.
            painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(std::lround(arc.startDegrees * 16)),
                            static_cast<int>(std::lround(span * 16)));
        }
        for (const DrawingHole& hole : placed.holes) {
            painter.setPen(penFor(DrawingLayer::Drill, at));
            const QPointF c = at.map(hole.centre);
            // A hole without a diameter has no circle to draw, so it is marked by a cross whose
            // arms are 0.3 of the text height and thus keep their proportion to the lettering.
            const double r = hole.diameter > 0.0 ? hole.diameter / 2.0 * at.scale : 0.3 * textHeight * at.scale;
            if (hole.diameter > 0.0) {
                painter.drawEllipse(c, r, r);
            } else {
                painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
                painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
            }
        }
        for (const DrawingText& text : placed.texts)
            drawText(painter, at, text);
    }
}

// A table of label/value rows from top, left; returns the y under it.
// A value wider than its column wraps at blanks onto a second line; what still does not
// fit is elided.
QStringList wrapValue(const QFontMetricsF& metrics, QString text, double width)
{
    QStringList lines;
    while (!text.isEmpty()) {
        // With one line already taken, the second gets all the remaining text and is elided if
        // need be, so there are two lines at most. An empty text gives no lines at all.
        if (metrics.horizontalAdvance(text) <= width || lines.size() == 1) {
            lines << metrics.elidedText(text, Qt::ElideRight, width);
            break;
        }
        qsizetype cut = text.size();
        // Steps back from blank to blank until the part before it fits. If "left stringer board"
        // is too wide but "left stringer" fits, cut goes from 19 to 13. Without a blank,
        // lastIndexOf gives -1 and the loop ends.
        while (cut > 0 && metrics.horizontalAdvance(text.left(cut)) > width)
            cut = text.lastIndexOf(QLatin1Char(' '), cut - 1);
        // No part ending at a blank fits, so the text stays on this one line, elided.
        if (cut <= 0) {
            lines << metrics.elidedText(text, Qt::ElideRight, width);
            break;
        }
        lines << text.left(cut);
        // Skips the blank at cut, so the second line does not start with it.
        text = text.mid(cut + 1);
    }
    return lines;
}

double drawTable(QPainter& painter, const Paper& paper, double left, double top, const QString& heading,
                 const std::vector<DrawingFigure>& rows, double labelWidth, double valueWidth)
{
    QFont font = painter.font();
    // Sized in device pixels worked out from the dpi, so the type measures the same on paper on
    // any device: 9 points are 75 pixels at 600 dpi.
    font.setPixelSize(static_cast<int>(std::lround(paper.px(9.0 / 72.0))));
    QFont bold = font;
    bold.setBold(true);
    const double line = paper.px(12.5 / 72.0);
    painter.setPen(Qt::black);
    double y = top + line;
    painter.setFont(bold);
    painter.drawText(QPointF(left, y), heading);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (const DrawingFigure& row : rows) {
        y += line;
        painter.drawText(QPointF(left, y), QString::fromStdString(row.label));
        const QStringList lines = wrapValue(metrics, QString::fromStdString(row.value), valueWidth);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The first line shares the label's baseline; a second one moves y down, so the next
            // row starts below it.
            if (i > 0)
                y += line;
            painter.drawText(QPointF(left + labelWidth, y), lines[i]);
        }
    }
    // One line past the last baseline, ready to be the top of a table below. At 72 dpi with top 0
    // and three one-line rows, the baselines are 12.5, 25, 37.5 and 50, and 62.5 is returned.
    return y + line;
}

// The stair measure's rows in columns that fill width under the heading.
void drawStairTable(QPainter& painter, const Paper& paper, double left, double top, double width, double height,
                    const std::vector<DrawingFigure>& rows)
{
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(std::lround(paper.px(7.5 / 72.0))));
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(static_cast<int>(std::lround(paper.px(9.0 / 72.0))));
    const double heading = paper.px(12.5 / 72.0);
    const double line = paper.px(9.5 / 72.0);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    painter.drawText(QPointF(left, top + heading), QStringLiteral("Stair measured on the finished board"));
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    double labelWidth = 0.0;
    double valueWidth = 0.0;
    // Measured over all rows before any is drawn, so that the columns share one width and their
    // values line up.
    for (const DrawingFigure& row : rows) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdString(row.label)));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(QString::fromStdString(row.value)));
    }
    labelWidth += paper.px(0.08);
    const double widest = labelWidth + valueWidth;
    // Two heading heights are set aside. A table 3.2 inches high is 230.4 points, less 25 leaves
    // 205.4, and at 9.5 a line that holds 21 rows. At least 1, as it divides below.
    const int perColumn = std::max(1, static_cast<int>((height - 2.0 * heading) / line));
    const double columnWidth = widest + paper.px(0.15);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn;
        const double x = left + column * columnWidth;
        // The first column is drawn whatever its width. A later one that would pass the right edge
        // by more than 0.05 inch ends the table, and the rows from there on are not shown.
        if (x + columnWidth > left + width + paper.px(0.05) && column > 0)
            break; // no room for more columns
        const double y = top + heading + line * (static_cast<int>(i) % perColumn + 1);
        painter.drawText(QPointF(x, y), QString::fromStdString(rows[i].label));
        painter.drawText(QPointF(x + labelWidth, y), QString::fromStdString(rows[i].value));
    }
}

} // namespace

int SheetScaleDenominator(const DrawingSheet& sheet, double areaWidth, double areaHeight)
{
    const DrawingBounds b = SheetBounds(sheet, DimensionTextHeight(sheet));
    const double width = b.right - b.left;
    const double height = b.top - b.bottom;
    // The first fit is the smallest denominator and so the largest drawing. For 120 by 23.4 inches
    // in an area 10 wide, 1:8 needs 15 inches and 1:12 exactly 10, so 12 is taken if the height
    // fits too.
    for (int n : kScales)
        if (width / n <= areaWidth && height / n <= areaHeight)
            return n;
    // A drawing too large even for the last scale still gets that scale.
    return kScales[std::size(kScales) - 1];
}

void PaintDrawingSheet(QPainter& painter, const DrawingSheet& sheet)
{
    QPaintDevice* device = painter.device();
    const Paper paper{static_cast<double>(device->logicalDpiX())};
    const double pageWidth = device->width() / paper.dpi; // inches inside the margins
    const double pageHeight = device->height() / paper.dpi;
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Title along the top.
    QFont title = painter.font();
    title.setPixelSize(static_cast<int>(std::lround(paper.px(14.0 / 72.0))));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0.0, paper.px(0.2)), QString::fromStdString(sheet.title));

    // The drawing in the upper part, to a whole scale.
    const double tableHeight = std::min(3.2, pageHeight * 0.42);
    const double areaTop = 0.4;
    const double areaWidth = pageWidth;
    // On letter paper with half-inch margins the page is 10 by 7.5 inches: the tables take 3.15
    // (42 percent, under the limit of 3.2), which leaves 3.95 for the drawing.
    const double areaHeight = pageHeight - areaTop - tableHeight;
    const double textHeight = DimensionTextHeight(sheet);
    const int n = SheetScaleDenominator(sheet, areaWidth, areaHeight);
    Placement at;
    // The same bounds and text height the denominator was chosen for, so the drawing fills the
    // area as it was measured there.
    at.bounds = SheetBounds(sheet, textHeight);
    at.scale = paper.dpi / n;
    at.dpi = paper.dpi;
    const double drawnWidth = (at.bounds.right - at.bounds.left) / n;
    const double drawnHeight = (at.bounds.top - at.bounds.bottom) / n;
    // Centres the drawing; origin is its lower left corner, hence the plus in the height. Drawn
    // 1.95 high in an area of 3.95, its bottom lies at 0.4 + 2.95 = 3.35 inches, with 1 inch free
    // above and below.
    at.origin = QPointF(paper.px((areaWidth - drawnWidth) / 2.0),
                        paper.px(areaTop + (areaHeight + drawnHeight) / 2.0));
    drawStringers(painter, sheet, at, textHeight);

    // Under it: the job table, the program check, the scale and the legend.
    const double tableTop = paper.px(pageHeight - tableHeight);
    painter.setPen(QPen(Qt::gray, paper.px(0.006)));
    painter.drawLine(QPointF(0.0, tableTop), QPointF(paper.px(pageWidth), tableTop));
    const double right = paper.px(pageWidth * 0.58);
    const double gap = paper.px(0.2);
    // The stair measured on the finished board beside the job, in columns of as many
    // steps as the table's height holds.
    double jobRight = right;
    if (!sheet.stairFigures.empty()) {
        const double stairLeft = paper.px(pageWidth * 0.30);
        drawStairTable(painter, paper, stairLeft, tableTop, right - gap - stairLeft, paper.px(pageHeight) - tableTop,
                       sheet.stairFigures);
        // The job's values now have to wrap before the stair table. On a 10 inch page their width
        // drops from 4.3 to 1.5 inches.
        jobRight = stairLeft;
    }
    drawTable(painter, paper, 0.0, tableTop, QStringLiteral("Job"), sheet.figures, paper.px(1.3),
              jobRight - paper.px(1.3) - gap);
    std::vector<DrawingFigure> check = sheet.checkFigures;
    if (check.empty())
        check.push_back({"Run time", "no program check was made"});
    // The check table's length varies with its rows and wrapped values, so the table after it
    // starts from the returned y.
    double y = drawTable(painter, paper, right, tableTop, QStringLiteral("Program check"), check, paper.px(1.3),
                         paper.px(pageWidth) - right - paper.px(1.3));
    std::vector<DrawingFigure> scale{{"Scale", n == 1 ? "full size" : "1:" + std::to_string(n)},
                                     {"Units", "inches"}};
    y = drawTable(painter, paper, right, y, QStringLiteral("Drawing"), scale, paper.px(1.3), paper.px(pageWidth) - right - paper.px(1.3));

    // Legend: a short stroke of each layer's colour and its name.
    QFont small = painter.font();
    small.setBold(false);
    small.setPixelSize(static_cast<int>(std::lround(paper.px(8.0 / 72.0))));
    painter.setFont(small);
    double x = right;
    y += paper.px(0.05);
    // The cast relies on the layers being numbered from 0 without gaps.
    for (int i = 0; i < kDrawingLayerCount; ++i) {
        const auto layer = static_cast<DrawingLayer>(i);
        if (i > 0 && i % 3 == 0) {
            x = right;
            y += paper.px(0.18);
        }
        QPen pen(colourOf(layer));
        pen.setWidthF(paper.px(0.02));
        painter.setPen(pen);
        // Raised 0.04 inch off the baseline, so the stroke runs beside the middle of the letters.
        painter.drawLine(QPointF(x, y - paper.px(0.04)), QPointF(x + paper.px(0.25), y - paper.px(0.04)));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + paper.px(0.3), y), QString::fromLatin1(LayerName(layer)));
        x += paper.px(1.05);
    }
}

bool PrintDrawingSheets(QPagedPaintDevice& device, const std::vector<DrawingSheet>& sheets)
{
    // Set before begin(), which opens the first page with the layout the device has by then.
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // begin() has already opened the first page; a new one is asked for from the second sheet
        // on, or the output would start with a blank page.
        if (i > 0 && !device.newPage())
            return false;
        PaintDrawingSheet(painter, sheets[i]);
    }
    return painter.end();
}

QString WriteDrawingPdf(const std::vector<DrawingSheet>& sheets, const std::filesystem::path& path)
{
    // Static, so the arguments outlive the application object they are handed to.
    static SheetArguments arguments;
    // Held until the function returns, because Qt's fonts need a live QGuiApplication while text
    // is measured and drawn.
    const std::unique_ptr<QGuiApplication> app = SheetApplication(arguments);
    // Drawn in memory, then written as every drawing is: beside the target and put in
    // its place whole, a FIFO or a device in its place refused, every error with its
    // reason.
    QByteArray bytes;
    {
        // The inner block ends the writer before the buffer, and both before bytes is read below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("TORVELIX"));
        pdf.setTitle(sheets.empty() ? QString() : QString::fromStdString(sheets.front().title));
        // This is the dpi PaintDrawingSheet reads back from the device, so it has to be set before
        // painting.
        pdf.setResolution(600);
        // Letter where the shop measures in inches, A4 elsewhere.
        const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
        pdf.setPageLayout(QPageLayout(QPageSize(metric ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Landscape,
                                      QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
        // An empty list becomes one default sheet, so the file still has a page.
        if (!PrintDrawingSheets(pdf, sheets.empty() ? std::vector<DrawingSheet>{DrawingSheet{}} : sheets))
            return QString::fromStdString(FileErrorText(path, "the PDF could not be drawn"));
    }
    std::string why;
    // The length is passed along because PDF data may contain zero bytes.
    if (!WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why))
        return QString::fromStdString(why);
    return {};
}

} // namespace torvelix
