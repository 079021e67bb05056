#pragma once

#include "preview/PreviewGeometry.h"

#include <QFrame>
#include <QImage>
#include <QPoint>

#include <optional>

class QPainter;

namespace torvelix {

struct Session;

// The preview's drawing surface: a sunken white panel that keeps the drawing in an
// off-screen image. A paint first adds to the image whatever the geometry says is new
// (the records written since the last paint), then copies the image to the screen.
class CPreviewCanvas : public QFrame {
    Q_OBJECT
public:
    explicit CPreviewCanvas(Session& session, QWidget* parent = nullptr);

    // A preview begins: the image is cleared to the table and the pins, at the current
    // size.
    void beginDrawing();
    // A preview is complete: the view goes to the table and every record is drawn.
    void showRecords();

    const PreviewGeometry& geometry() const { return m_geometry; }
    // The drawing as far as it has been painted.
    const QImage& image() const { return m_image; }
    // Where the last paint drew the marker of the program check's first bad move (the
    // end of the move, in widget pixels); none when it drew no marker.
    std::optional<QPoint> markerPoint() const { return m_marker; }
    // The marker's own colour, unlike any pen of the drawing.
    static QColor markerColour() { return QColor(255, 128, 0); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws into the image what the geometry has not drawn yet.
    void drawPending();
    // Over the image: the first bad move of the program check and a ring at its end.
    void drawCheckMarker(QPainter& painter);

    Session& m_session;
    PreviewGeometry m_geometry;
    QImage m_image;
    std::optional<QPoint> m_marker;
};

} // namespace torvelix
