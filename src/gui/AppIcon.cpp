/*
 * Draws a brown stepped board as vector shapes on a 64 by 64 grid scaled to the size asked for,
 * and gathers four such pictures in one icon, so none is resampled from another.
 */
#include "AppIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <iterator>

namespace torvelix {

QImage DrawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates and pen width follow this scale: at size 16 it is 0.25, making the pen of 2 half
    // a pixel wide.
    painter.scale(size / 64.0, size / 64.0);
    // Three steps cut into the upper edge of a board lying along its pitch.
    const QPointF outline[] = {{4, 60}, {4, 44}, {20, 44}, {20, 28}, {36, 28},
                               {36, 12}, {60, 12}, {60, 24}, {24, 60}};
    QPainterPath board;
    board.addPolygon(QPolygonF(QList<QPointF>(std::begin(outline), std::end(outline))));
    board.closeSubpath();
    painter.setPen(QPen(QColor(90, 60, 20), 2));
    painter.setBrush(QColor(222, 184, 135));
    painter.drawPath(board);
    painter.end();
    return image;
}

QIcon MakeAppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
    return icon;
}

} // namespace torvelix
