/*
 * Draws the session's recorded moves into an image kept between paints, and copies that image to
 * the widget. The geometry decides what each paint still has to draw: beginDrawing, showRecords
 * and resizeEvent only tell it what changed and ask for an update, and drawPending then adds the
 * segments it hands out. The marker for a failed check goes on the widget over the image, so it
 * can vanish without the moves being drawn again.
 */
#include "PreviewCanvas.h"

#include "Session.h"
#include "check/ProgramCheck.h"

#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include <algorithm>

namespace torvelix {

namespace {

QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

} // namespace

CPreviewCanvas::CPreviewCanvas(Session& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
{
    setObjectName("previewCanvas");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setCursor(Qt::ArrowCursor);
    beginDrawing();
}

void CPreviewCanvas::beginDrawing()
{
    const QSize size = contentsRect().size();
    // A new image holds undefined pixels until a pass with clear set fills it white. An empty
    // panel gives a null image, which drawPending skips.
    m_image = QImage(size, QImage::Format_RGB32);
    m_geometry.begin(m_session.setup, size.width(), size.height());
    update();
}

void CPreviewCanvas::showRecords()
{
    m_geometry.show(m_session.setup, m_session.recorder.count());
    update();
}

void CPreviewCanvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The image follows the panel's size; the drawing is made again at the new scale.
    const QSize size = contentsRect().size();
    // With the size unchanged the image is kept, and the moves drawn in it with it.
    if (m_image.size() == size)
        return;
    m_image = QImage(size, QImage::Format_RGB32);
    m_geometry.resize(size.width(), size.height());
    update();
}

void CPreviewCanvas::drawPending()
{
    if (m_image.isNull())
        return;
    const PreviewPaintPass pass =
        m_geometry.paint(m_session.setup, m_session.stringer, m_session.recorder);
    if (!pass.clear && pass.segments.empty())
        return;
    if (pass.clear)
        m_image.fill(Qt::white);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PreviewPen current = PreviewPen::Route;
    // Needed because current already starts as Route: without the flag a first segment of that
    // kind would be drawn with the painter's default pen.
    bool penSet = false;
    for (const PreviewSegment& s : pass.segments) {
        if (!penSet || s.pen != current) {
            painter.setPen(QPen(toQColor(PenColor(m_session.setup, s.pen)), 1));
            current = s.pen;
            penSet = true;
        }
        painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}

void CPreviewCanvas::drawCheckMarker(QPainter& painter)
{
    // Cleared before the early return, so no old marker position is left when there is nothing to
    // mark.
    m_marker.reset();
    const std::optional<CheckResult>& check = m_session.check;
    const CheckFinding* bad = check ? check->firstError() : nullptr;
    if (!bad || !bad->move.present || m_image.isNull())
        return;
    // The same mapping as the moves: table inches to pixels of the image.
    const QPoint origin = contentsRect().topLeft();
    // A move far off the table is drawn towards where it goes, not to a pixel Qt cannot hold.
    auto at = [&](double x, double y) {
        // Limits each pixel coordinate on its own: 2500000 becomes 100000, while a point on the
        // panel is unchanged.
        auto clamp = [](double v) { return std::clamp(v, -100000.0, 100000.0); };
        return QPointF(clamp(origin.x() + m_geometry.pixelX(x)), clamp(origin.y() + m_geometry.pixelY(y)));
    };
    const QPointF from = at(bad->move.fromX, bad->move.fromY);
    const QPointF to = at(bad->move.toX, bad->move.toY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(markerColour(), 3));
    painter.drawLine(from, to);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(to, 7.0, 7.0);
    m_marker = to.toPoint();
}

void CPreviewCanvas::paintEvent(QPaintEvent* event)
{
    // Runs before the widget's painter is opened, so the image copied below already has the newest
    // moves.
    drawPending();
    {
        // The block ends this painter before QFrame::paintEvent paints the frame, as a widget may
        // have only one active painter.
        QPainter painter(this);
        if (!m_image.isNull())
            painter.drawImage(contentsRect().topLeft(), m_image);
        drawCheckMarker(painter);
    }
    QFrame::paintEvent(event);
}

} // namespace torvelix
