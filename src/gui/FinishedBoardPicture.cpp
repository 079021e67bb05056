#include "FinishedBoardPicture.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace torvelix {

namespace {

QPainterPath pathOf(const SimRegion& region)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const SimRing& ring : region) {
        if (ring.size() < 3)
            continue;
        QPolygonF polygon;
        polygon.reserve(static_cast<int>(ring.size()) + 1);
        for (const SimPoint& p : ring)
            polygon << QPointF(p.x, p.y);
        polygon << QPointF(ring.front().x, ring.front().y);
        path.addPolygon(polygon);
    }
    return path;
}

} // namespace

QColor FinishedBoardPicture::depthColour(double depthFraction)
{
    // Light pine at the board's top to dark walnut at the skin; any cut at all a clear
    // step darker than the wood around it, so that a shallow housing stands out.
    const double d = std::clamp(depthFraction, 0.0, 1.0);
    const double f = d > 0.0 ? 0.3 + 0.7 * d : 0.0;
    auto mix = [f](int top, int deep) { return static_cast<int>(top + (deep - top) * f + 0.5); };
    return QColor(mix(238, 110), mix(214, 72), mix(168, 36));
}

FinishedBoardPicture::FinishedBoardPicture(const SimulationResult& result)
{
    for (const FinishedBoard& board : result.boards) {
        Board b;
        const StockBoard& stock = board.stock;
        b.rect = QRectF(stock.x, stock.y, stock.width, stock.length);
        const double range = std::max(1e-6, stock.thickness - stock.skin);
        for (const DepthRegion& depth : board.depths) {
            const double fraction = (stock.thickness - depth.depth) / range;
            b.depths.push_back({depthColour(fraction), pathOf(depth.region)});
        }
        b.through = pathOf(board.through);
        m_boards.push_back(std::move(b));
    }
    for (const FinishedStringer& stringer : result.stringers)
        m_outlines.push_back(pathOf(stringer.outline));
    for (const StockPin& pin : result.pins)
        m_pins.push_back(QRectF(QPointF(pin.minX, pin.minY), QPointF(pin.maxX, pin.maxY)));
    for (const CheckFinding& finding : result.findings)
        if (finding.move.present)
            m_findings.push_back(QPointF(finding.move.toX, finding.move.toY));
}

QRectF FinishedBoardPicture::bounds() const
{
    QRectF united;
    for (const Board& board : m_boards)
        united = united.united(board.rect);
    return united;
}

void FinishedBoardPicture::paint(QPainter& painter, const QTransform& tableToPixels) const
{
    painter.save();
    // The fills without antialiasing (the pixel edge is finer than the pen drawn over it,
    // and a zoomed paint stays within a frame); the outline antialiased.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Fills in table inches under the transform; pens in pixels (cosmetic).
    painter.setTransform(tableToPixels, true);
    painter.setPen(Qt::NoPen);
    for (const Board& board : m_boards) {
        painter.setBrush(woodColour());
        painter.drawRect(board.rect);
        for (const Shade& shade : board.depths) {
            painter.setBrush(shade.colour);
            painter.drawPath(shade.path);
        }
        painter.setBrush(holeColour());
        painter.drawPath(board.through);
    }
    painter.setBrush(Qt::NoBrush);
    QPen edge(QColor(90, 60, 30), 1);
    edge.setCosmetic(true);
    painter.setPen(edge);
    for (const Board& board : m_boards) {
        painter.drawRect(board.rect);
        painter.drawPath(board.through);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen bold(outlineColour(), 2.5);
    bold.setCosmetic(true);
    painter.setPen(bold);
    for (const QPainterPath& outline : m_outlines)
        painter.drawPath(outline);
    QPen pin(pinColour(), 1.5);
    pin.setCosmetic(true);
    painter.setPen(pin);
    painter.setBrush(QColor(0, 150, 0, 90));
    for (const QRectF& square : m_pins)
        painter.drawRect(square);
    painter.restore();

    // The findings: a ring of a fixed size in pixels where the move went wrong.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(findingColour(), 3));
    painter.setBrush(Qt::NoBrush);
    for (const QPointF& at : m_findings)
        painter.drawEllipse(tableToPixels.map(at), 8.0, 8.0);
    painter.restore();
}

} // namespace torvelix
