/*
 * Paints a cut sheet onto a paged device and can wrap that painting in a PDF file. PrintCutSheet
 * makes a SheetWriter, which keeps one vertical position that each block moves down the page, and
 * asks it for room before the list rows and layouts. The positions are device units worked out
 * from inches, so the same code suits any resolution. WriteCutSheetPdf sets up the application
 * object, the file and the page first, then paints, and commits the file only if the painting
 * succeeded.
 */
#include "CutSheetPainter.h"
#include "SheetApplication.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>

namespace torvelix {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Paints top to bottom, starting a new page where the next block does not fit.
class SheetWriter {
public:
    // The page size is read once, here, so the device's resolution, orientation and margins must
    // be settled before a writer is made.
    SheetWriter(QPainter& painter, QPagedPaintDevice& device)
        : m_painter(painter)
        , m_device(device)
        , m_dpi(static_cast<double>(device.logicalDpiX()))
        , m_width(device.width())
        , m_height(device.height())
    {
        m_font = painter.font();
        // A point is 1/72 inch: 9 points at 600 dpi come to 75 pixels.
        m_font.setPixelSize(px(9.0 / 72.0));
        m_bold = m_font;
        m_bold.setBold(true);
    }

    int px(double inches) const { return static_cast<int>(std::lround(inches * m_dpi)); }
    double width() const { return m_width; }
    double line() const { return px(0.19); }

    // Room for height device units below, on this page or a new one.
    bool room(double height)
    {
        // An exact fit stays on this page. The drawing methods move m_y without looking at the
        // page's end, so a caller asks for room before it draws a block.
        if (m_y + height <= m_height)
            return true;
        if (!m_device.newPage())
            return false;
        m_y = 0.0;
        return true;
    }

    void title(const QString& words)
    {
        QFont font = m_bold;
        font.setPixelSize(px(14.0 / 72.0));
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        // Text is drawn from its baseline, so the position moves down first; otherwise the letters
        // would stand above the page's top edge.
        m_y += px(0.2);
        m_painter.drawText(QPointF(0.0, m_y), words);
        m_y += px(0.15);
        rule();
    }

    void heading(const QString& words)
    {
        m_y += px(0.12);
        m_painter.setFont(m_bold);
        m_painter.setPen(Qt::black);
        m_y += line();
        m_painter.drawText(QPointF(0.0, m_y), words);
        m_y += px(0.06);
    }

    // One row of cells at the given left edges (fractions of the width).
    void row(const std::vector<QString>& cells, const std::vector<double>& at, bool bold = false)
    {
        m_painter.setFont(bold ? m_bold : m_font);
        m_painter.setPen(Qt::black);
        m_y += line();
        // Stops at the shorter list: a cell without a left edge is not drawn.
        for (size_t i = 0; i < cells.size() && i < at.size(); ++i)
            m_painter.drawText(QPointF(at[i] * m_width, m_y), cells[i]);
        m_y += px(0.03);
    }

    void rule()
    {
        m_painter.setPen(QPen(Qt::gray, px(0.006)));
        m_painter.drawLine(QPointF(0.0, m_y), QPointF(m_width, m_y));
    }

    // The board drawn to scale across the page: each stringer a box with its job, the
    // spaces and the waste left white, the board's length written under it.
    void board(const CutLayout& layout)
    {
        const double boardInches = layout.feet * 12.0;
        // A board of no length draws nothing and takes no height; it would also make the scale
        // below a division by zero.
        if (!(boardInches > 0.0))
            return;
        m_y += px(0.1);
        const double height = px(0.32);
        // Device units per inch of board: an 8 ft board is 96 inches, so on a page 4500 units wide
        // the scale is 46.875 and a 24 inch stringer is 1125 wide.
        const double scale = m_width / boardInches;
        m_painter.setPen(QPen(Qt::black, px(0.01)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(0.0, m_y, m_width, height));
        double x = 0.0;
        QFont small = m_font;
        small.setPixelSize(px(7.0 / 72.0));
        m_painter.setFont(small);
        for (const CutStringer& s : layout.stringers) {
            const QRectF box(x * scale, m_y, s.inches * scale, height);
            m_painter.setPen(QPen(QColor(0, 0, 255), px(0.01)));
            m_painter.setBrush(QColor(225, 232, 250));
            m_painter.drawRect(box);
            m_painter.setPen(Qt::black);
            m_painter.drawText(box, Qt::AlignCenter, text(s.job));
            // x stays in inches and is scaled only when drawn. A 24 inch stringer with a space of
            // 0.125 puts the next one at 24.125.
            x += s.inches + s.space;
        }
        m_painter.setBrush(Qt::NoBrush);
        m_y += height + px(0.14);
        m_painter.setPen(Qt::black);
        m_painter.drawText(QPointF(0.0, m_y), QStringLiteral("0"));
        const QString end = text(FeetInchesSixteenths(boardInches));
        // Measured with the same small font and for this device, so that the text ends exactly at
        // the board's right edge.
        const double endWidth = QFontMetricsF(small, &m_device).horizontalAdvance(end);
        m_painter.drawText(QPointF(m_width - endWidth, m_y), end);
        m_y += px(0.04);
    }

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_dpi;
    double m_width;
    double m_height;
    double m_y = 0.0;
    QFont m_font;
    QFont m_bold;
};

} // namespace

bool PrintCutSheet(QPagedPaintDevice& device, const CutSheet& sheet)
{
    // Set before the painter begins and before SheetWriter reads the width and height.
    device.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    SheetWriter out(painter, device);
    out.title(QStringLiteral("Cut list: %1").arg(text(sheet.jobFile)));

    const std::vector<double> pullAt{0.0, 0.55, 0.75};
    out.heading(QStringLiteral("Boards to pull"));
    out.row({QStringLiteral("Material"), QStringLiteral("Board"), QStringLiteral("Count")}, pullAt, true);
    int boards = 0;
    for (const PlanTotal& total : sheet.pull) {
        // Two lines are 0.38 inch, while a row moves the position by about 0.22.
        if (!out.room(out.line() * 2))
            return false;
        out.row({text(total.material), QStringLiteral("%1 ft").arg(total.feet), QString::number(total.boards)}, pullAt);
        boards += total.boards;
    }
    out.row({QStringLiteral("Total"), QString(), QString::number(boards)}, pullAt, true);

    const std::vector<double> cutAt{0.0, 0.3, 0.62, 0.76};
    for (const CutLayout& layout : sheet.layouts) {
        // A layout is kept on one page: its heading, its board and its stringers.
        const double block = out.line() * (4.0 + static_cast<double>(layout.stringers.size())) + out.px(0.9);
        // With three stringers the block is 7 lines of 0.19 inch plus 0.9, about 2.23 inches.
        if (!out.room(block))
            return false;
        out.rule();
        out.heading(QStringLiteral("Layout %1: %2 x %3 ft %4")
                        .arg(layout.layout)
                        .arg(layout.boards)
                        .arg(layout.feet)
                        .arg(text(layout.material)));
        out.board(layout);
        out.row({QStringLiteral("Job"), QStringLiteral("Customer"), QStringLiteral("Type"), QStringLiteral("Length")},
                cutAt, true);
        for (const CutStringer& s : layout.stringers)
            out.row({text(s.job), text(s.customer), text(s.type), text(FeetInchesSixteenths(s.inches))}, cutAt);
        // The last percent sign is literal and the figure gets one decimal, so 12.34 shows as
        // 12.3%.
        out.row({QStringLiteral("Waste"), QString(), QString(),
                 QStringLiteral("%1 (%2%)")
                     .arg(text(FeetInchesSixteenths(layout.waste)))
                     .arg(layout.wastePercent, 0, 'f', 1)},
                cutAt, true);
    }
    // The early returns above leave it to the painter's destructor to end the painting.
    return painter.end();
}

QString WriteCutSheetPdf(const CutSheet& sheet, const std::filesystem::path& path)
{
    // Static because Qt's application object keeps references to its arguments, which must outlive
    // it.
    static SheetArguments arguments;
    const std::unique_ptr<QGuiApplication> app = SheetApplication(arguments);
    // Writes to a temporary file until commit(), so each return before that leaves an existing
    // file at path as it was.
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The inner block destroys the PDF writer before commit() closes the file it writes to.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("TORVELIX"));
        pdf.setTitle(QStringLiteral("Cut list: %1").arg(text(sheet.jobFile)));
        pdf.setResolution(600);
        // Letter where the shop measures in inches, A4 elsewhere.
        const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
        // 12.7 mm is half an inch, which leaves a Letter page 7.5 inches of width, or 4500 units
        // at 600 dpi.
        pdf.setPageLayout(QPageLayout(QPageSize(metric ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
        if (!PrintCutSheet(pdf, sheet))
            return QStringLiteral("the PDF could not be drawn");
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace torvelix
