#pragma once
// The finished boards of a cut simulation as a picture: each board as the cut leaves it,
// the through cuts as holes, the housings and pockets shaded by their depth (the deeper,
// the darker), each stringer's outline bold, the fixture pins and the findings marked.
// The paths are built once, in table inches; a paint only maps them to pixels, so zooming
// and panning redraw the same paths at another scale.

#include "check/CutSimulation.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

class QPainter;

namespace torvelix {

class FinishedBoardPicture {
public:
    FinishedBoardPicture() = default;
    explicit FinishedBoardPicture(const SimulationResult& result);

    bool empty() const { return m_boards.empty(); }
    // Paints with tableToPixels mapping table inches to the painter's pixels.
    void paint(QPainter& painter, const QTransform& tableToPixels) const;
    // The table rectangle the boards cover.
    QRectF bounds() const;

    // The shade of a cut depthFraction of the board deep (0 the top, 1 through).
    static QColor depthColour(double depthFraction);
    static QColor woodColour() { return depthColour(0.0); }
    static QColor holeColour() { return QColor(255, 255, 255); }
    static QColor outlineColour() { return QColor(20, 20, 20); }
    static QColor findingColour() { return QColor(255, 128, 0); }
    static QColor pinColour() { return QColor(0, 150, 0); }

private:
    struct Shade {
        QColor colour;
        QPainterPath path;
    };
    struct Board {
        QRectF rect;
        std::vector<Shade> depths; // shallowest first
        QPainterPath through;
    };
    std::vector<Board> m_boards;
    std::vector<QPainterPath> m_outlines;
    std::vector<QRectF> m_pins;
    std::vector<QPointF> m_findings; // where a finding's move ends
};

} // namespace torvelix
