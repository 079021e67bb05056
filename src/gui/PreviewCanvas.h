#pragma once

#include "preview/PreviewGeometry.h"

#include <QFrame>
#include <QImage>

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws into the image what the geometry has not drawn yet.
    void drawPending();

    Session& m_session;
    PreviewGeometry m_geometry;
    QImage m_image;
};

} // namespace torvelix
