#pragma once

#include "check/ProgramCheck.h"
#include "FinishedBoardPicture.h"
#include "preview/PreviewGeometry.h"

#include <QFrame>
#include <QImage>
#include <QPoint>

#include <optional>

class QPainter;

namespace torvelix {

struct PageSession;

// The preview's drawing surface: a sunken white panel that keeps the drawing in an
// off-screen image. A paint first adds to the image whatever the geometry says is new
// (the records written since the last paint), then copies the image to the screen with
// an inch scale bar over it. The view fills the panel: fitted to the table or to the
// stringer, or where the operator zoomed (wheel, about the cursor) and panned (drag).
class CPreviewCanvas : public QFrame {
    Q_OBJECT
public:
    enum class Fit { Table, Stringer, Free };
    // What the panel shows: the boards as the cut simulation finishes them, or the
    // recorded toolpath.
    enum class Look { FinishedBoard, Toolpath };

    explicit CPreviewCanvas(PageSession& session, QWidget* parent = nullptr);

    // A preview begins: the image is cleared to the table and the pins, at the current
    // size.
    void beginDrawing();
    // A preview is complete: every record is drawn, in the view the operator chose.
    void showRecords();

    // Fits the view to the table or to what the recorder holds, from now on.
    void fitTable();
    void fitStringer();
    // Zooms by factor about a point of the panel (a factor above 1 zooms in).
    void zoomAt(QPointF at, double factor);
    Fit fit() const { return m_fit; }

    // The session's cut simulation changed (a Recompute checked its program): the
    // finished board is drawn from it at the next paint, and shown.
    void simulationChanged();
    void setLook(Look look);
    // The look painted: the finished board only where a simulation has boards.
    Look look() const;
    const FinishedBoardPicture& picture() const;
    // Table inches to widget pixels, as the drawing maps them.
    QTransform tableToWidget() const;

    // The table point under a point of the panel, in inches.
    TablePoint tablePointAt(QPointF at) const;
    // "X 12.500 in, Y 48.250 in": what the tooltip says at a point of the panel.
    QString coordinateText(QPointF at) const;

    const PreviewGeometry& geometry() const { return m_geometry; }
    // The drawing as far as it has been painted.
    const QImage& image() const { return m_image; }
    // Where the last paint drew the marker of the program check's first bad move (the
    // end of the move, in widget pixels); none when it drew no marker.
    std::optional<QPoint> markerPoint() const { return m_marker; }
    // Marks move (a finding the operator chose) in place of the first bad move; none:
    // the first bad move again.
    void markMove(const std::optional<CheckMove>& move);
    // The marker's own colour, unlike any pen of the drawing.
    static QColor markerColour() { return QColor(255, 128, 0); }

signals:
    void lookChanged(Look look);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Draws into the image what the geometry has not drawn yet.
    void drawPending();
    // Over the image: the first bad move of the program check and a ring at its end.
    void drawCheckMarker(QPainter& painter);
    // Puts the view the fit asks for (or the free view, kept at its scale) into the
    // geometry; the drawing is then made again.
    void applyView();
    void paintScaleBar(QPainter& painter) const;
    // The finished boards over the table's outline.
    void paintFinished(QPainter& painter);

    PageSession& m_session;
    PreviewGeometry m_geometry;
    QImage m_image;
    Fit m_fit = Fit::Table;
    PreviewView m_freeView;
    double m_freeScale = 0.0;
    bool m_dragging = false;
    QPointF m_dragFrom;
    std::optional<QPoint> m_marker;
    std::optional<CheckMove> m_chosenMove;
    Look m_look = Look::FinishedBoard;
    mutable FinishedBoardPicture m_picture;
    mutable bool m_pictureStale = true;
};

} // namespace torvelix
