/*
 * Draws a schematic of the table from the widget's current size, palette and font, so no drawing
 * state is kept between repaints. The paint handler reserves a caption strip, derives the table
 * rectangle from what is left, and splits it into sides and zones. The outline comes last, so the
 * zone borders cannot cover it.
 */
#include "VacuumTablePicture.h"

#include <QPainter>

namespace torvelix {

VacuumTablePicture::VacuumTablePicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("vacuumTablePicture");
    setMinimumSize(150, 260);
}

void VacuumTablePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), palette().window());

    // Room above the table for the side captions.
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = metrics.height() + 6;
    const QRect table = rect().adjusted(6, top, -7, -7);
    const int sideWidth = table.width() / 2;
    constexpr int kZones = 4;
    const struct {
        const char* caption;
        QChar letter;
        int left;
    } sides[] = {{"Left", 'L', table.left()}, {"Right", 'R', table.left() + sideWidth}};

    for (const auto& side : sides) {
        const QRect captionBox(side.left, 0, sideWidth, top);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(captionBox, Qt::AlignCenter, side.caption);
        for (int zone = 1; zone <= kZones; ++zone) {
            // Zone 1 at the bottom, zone 4 at the top.
            const int y0 = table.bottom() - zone * table.height() / kZones;
            // Multiplying before dividing lets neighbouring zones share an edge without gaps: a
            // table height of 227 puts the zones' upper edges 56, 113, 170 and 227 above the
            // bottom.
            const int y1 = table.bottom() - (zone - 1) * table.height() / kZones;
            const QRect box(side.left, y0, sideWidth, y1 - y0);
            painter.setPen(QPen(Qt::darkGray, 1));
            painter.setBrush(zone % 2 ? QColor(225, 235, 245) : QColor(205, 220, 238));
            painter.drawRect(box);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box, Qt::AlignCenter, QString("%1%2").arg(side.letter).arg(zone));
        }
    }
    // The table's edge over both sides.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    // Twice the halved width, not the table's own: a width of 137 gives sides of 68, so the
    // outline spans 136 and meets the right-hand zones.
    painter.drawRect(QRect(table.left(), table.top(), 2 * sideWidth, table.height()));
}

} // namespace torvelix
