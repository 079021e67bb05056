#include "MiterRiseBitsPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace torvelix {

MiterRiseBitsPicture::MiterRiseBitsPicture(QWidget* parent)
    : SketchPicture("miterRiseBitsPicture", {200, 180}, {220, 200}, parent)
{
}

void MiterRiseBitsPicture::draw(QPainter& painter)
{
    // Drawn on a 220 x 200 grid, scaled to the widget.
    painter.scale(width() / 220.0, height() / 200.0);

    // The stringer: three steps cut into the board's upper edge.
    QPainterPath stringer;
    stringer.moveTo(10, 190);
    stringer.lineTo(10, 150);
    stringer.lineTo(60, 150);  // first tread
    stringer.lineTo(60, 110);  // second riser
    stringer.lineTo(110, 110); // second tread
    stringer.lineTo(110, 70);  // third riser
    stringer.lineTo(160, 70);  // third tread
    stringer.lineTo(160, 30);
    stringer.lineTo(210, 30);
    stringer.lineTo(210, 190);
    stringer.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(222, 184, 135));
    painter.drawPath(stringer);

    // A riser board against the second riser, meeting it in a mitre.
    painter.setBrush(QColor(245, 222, 179));
    painter.drawPolygon(QPolygonF({QPointF(40, 150), QPointF(54, 150), QPointF(60, 144), QPointF(60, 110),
                                   QPointF(40, 110)}));

    // The miter bit on the third riser line: a tilted shank and a pointed cutter.
    painter.setPen(QPen(QColor(164, 38, 109), 2));
    painter.setBrush(QColor(164, 38, 109, 90));
    painter.drawPolygon(QPolygonF({QPointF(100, 96), QPointF(110, 86), QPointF(118, 94)}));
    painter.drawLine(QPointF(109, 90), QPointF(96, 60));

    // The cut-off bit: a round cutter at the foot of the fourth riser, its path dashed
    // along the profile.
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(QColor(255, 0, 0, 60));
    painter.drawEllipse(QPointF(166, 76), 6, 6);
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(116, 76), QPointF(166, 76), QPointF(166, 24)}));

    painter.setPen(Qt::black);
    painter.drawText(QPointF(60, 20), "Miter bit");
    painter.drawText(QPointF(150, 105), "Cutoff");
}

} // namespace torvelix
