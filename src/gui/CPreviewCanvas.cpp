/*
 * Draws the toolpath or the finished board, with zoom, pan and a coordinate tooltip. The toolpath
 * collects in an image that each paint brings up to date; the scale bar and the check marker are
 * painted on the widget over it, so they never become part of the image. Fits, resizes and mouse
 * gestures change the view held by the geometry, which the two looks and the marker share. The
 * session supplies the setup, records and simulation, and its owner has to call in when they
 * change.
 */
#include "CPreviewCanvas.h"

#include "shared/PageSession.h"
#include "check/ProgramCheck.h"
#include "preview/PreviewView.h"
#include "util/CText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

#include <algorithm>

namespace torvelix {

namespace {

QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

// One notch of a mouse wheel zooms by this much.
constexpr double kWheelZoom = 1.25;
// The stringer fitted with this much room (inches) around it.
constexpr double kStringerMargin = 2.0;
// The strip under the drawing that holds the scale bar (pixels): the bar never covers
// what is drawn.
constexpr int kScaleStrip = 22;

} // namespace

CPreviewCanvas::CPreviewCanvas(PageSession& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
{
    setObjectName("previewCanvas");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true); // the tooltip follows the cursor
    // The drawing is the contents; the scale bar stands in the strip below them.
    setContentsMargins(0, 0, 0, kScaleStrip);
    // Comes after the margins are set, since the image takes its size from contentsRect().
    beginDrawing();
}

// Starts a new program's drawing but keeps m_fit, so a fitted or free view carries over. The new
// image's pixels are undefined until drawPending() fills it on a pass with clear set; an empty
// panel gives a null image, which the painting code skips.
void CPreviewCanvas::beginDrawing()
{
    const QSize size = contentsRect().size();
    m_image = QImage(size, QImage::Format_RGB32);
    m_geometry.begin(m_session.setup, size.width(), size.height());
    m_chosenMove.reset(); // a new drawing: the finding chosen was the last program's
    applyView();
    update();
}

void CPreviewCanvas::markMove(const std::optional<CheckMove>& move)
{
    m_chosenMove = move;
    update();
}

void CPreviewCanvas::showRecords()
{
    m_geometry.show(m_session.setup, m_session.recorder.count());
    // Follows show(), because the stringer fit measures the extent of the records the geometry is
    // to draw.
    applyView();
    update();
}

void CPreviewCanvas::fitTable()
{
    m_fit = Fit::Table;
    applyView();
    update();
}

void CPreviewCanvas::fitStringer()
{
    m_fit = Fit::Stringer;
    applyView();
    update();
}

// Works out the view for the current fit and gives it to the geometry. The table view stands in
// when the stringer has no extent yet, when no free scale is known, or when the geometry refuses
// the view wanted.
void CPreviewCanvas::applyView()
{
    const int width = m_geometry.width();
    const int height = m_geometry.height();
    // An empty panel leaves the stored free view alone, so it can be restored once there is room
    // again.
    if (width <= 0 || height <= 0)
        return;
    const MachineSetup& setup = m_session.setup;
    const PreviewView table = FitView(TableView(setup), width, height);
    PreviewView wanted = table;
    if (m_fit == Fit::Stringer) {
        if (const auto extent = RecordsExtent(m_session.recorder, m_geometry.recordsToDraw()))
            wanted = FitView(*extent, width, height, kStringerMargin);
    } else if (m_fit == Fit::Free && m_freeScale > 0.0) {
        // A new panel size keeps the free view's centre and scale.
        const double cx = (m_freeView.left + m_freeView.right) / 2.0;
        const double cy = (m_freeView.bottom + m_freeView.top) / 2.0;
        // Scale is pixels per inch. At 10 pixels per inch an 800 pixel panel shows 40 inches each
        // side of the centre; widened to 1000 pixels it shows 50, at the same scale.
        const double halfWidth = width / m_freeScale / 2.0;
        const double halfHeight = height / m_freeScale / 2.0;
        wanted = PreviewView{cx - halfWidth, cx + halfWidth, cy - halfHeight, cy + halfHeight};
    }
    if (!m_geometry.setView(setup, wanted))
        m_geometry.setView(setup, table);
    // Read back from the geometry, not taken from wanted, as the table view may be in force after
    // a refusal.
    m_freeView = m_geometry.view();
    m_freeScale = m_geometry.scale();
}

// The position is in widget coordinates, so the frame's offset is taken off before the geometry
// turns it into a table point.
void CPreviewCanvas::zoomAt(QPointF at, double factor)
{
    const QPointF inImage = at - contentsRect().topLeft();
    const TablePoint anchor = TableAt(m_geometry, inImage.x(), inImage.y());
    const PreviewView view = ZoomView(m_geometry.view(), factor, anchor);
    // Past the closest or the farthest view the geometry allows, the view stays.
    if (!m_geometry.setView(m_session.setup, view))
        return;
    m_fit = Fit::Free;
    m_freeView = m_geometry.view();
    m_freeScale = m_geometry.scale();
    update();
}

TablePoint CPreviewCanvas::tablePointAt(QPointF at) const
{
    const QPointF inImage = at - contentsRect().topLeft();
    return TableAt(m_geometry, inImage.x(), inImage.y());
}

QString CPreviewCanvas::coordinateText(QPointF at) const
{
    const TablePoint point = tablePointAt(at);
    return QString::fromStdString(CFormat("X %.3f in, Y %.3f in", point.x, point.y));
}

void CPreviewCanvas::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The image follows the panel's size; the drawing is made again at the new scale.
    const QSize size = contentsRect().size();
    // The same contents size keeps the image and what is already drawn in it.
    if (m_image.size() == size)
        return;
    m_image = QImage(size, QImage::Format_RGB32);
    // Unlike begin() in beginDrawing(), this is the same program at another size, so the chosen
    // move stays marked.
    m_geometry.resize(size.width(), size.height());
    applyView();
    update();
}

void CPreviewCanvas::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel. Two notches zoom by 1.25 * 1.25 = 1.5625,
    // one notch back by 0.8, and finer wheels give fractions of a notch. A purely sideways scroll
    // gives 0 and is left to the parent.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) {
        event->ignore();
        return;
    }
    zoomAt(event->position(), std::pow(kWheelZoom, notches));
    event->accept();
}

void CPreviewCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void CPreviewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (m_dragging) {
        // The table point under the cursor moves with it.
        const TablePoint from = tablePointAt(m_dragFrom);
        const TablePoint to = tablePointAt(at);
        // Dragging from table x 10 to x 12 gives a shift of -2: the view slides to smaller x and
        // the drawing follows the cursor to the right.
        if (m_geometry.setView(m_session.setup, PanView(m_geometry.view(), from.x - to.x, from.y - to.y))) {
            m_fit = Fit::Free;
            m_freeView = m_geometry.view();
            m_freeScale = m_geometry.scale();
            update();
        }
        // Moves on even when the pan was refused, so each event pans by its own step, with both
        // points measured in the view then in force.
        m_dragFrom = at;
    }
    if (contentsRect().contains(at.toPoint()))
        QToolTip::showText(event->globalPosition().toPoint(), coordinateText(at), this);
    else
        QToolTip::hideText();
}

void CPreviewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        setCursor(Qt::CrossCursor);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Adds the geometry's pending segments to the image. What is already there stays unless the pass
// asks for a clear, so the fill has to come before the lines.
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
    // Makes the first segment set its pen even when it is a Route segment, the value current
    // starts with.
    bool penSet = false;
    for (const PreviewSegment& s : pass.segments) {
        if (!penSet || s.pen != current) {
            painter.setPen(QPen(toQColor(PenColor(m_session.setup, s.pen)), 1));
            current = s.pen;
            penSet = true;
        }
        // Segment coordinates are pixels of the image, so no frame offset is added here, as it is
        // in paintFinished().
        painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}

void CPreviewCanvas::drawCheckMarker(QPainter& painter)
{
    // Cleared first, so m_marker holds a point only if this paint drew the marker.
    m_marker.reset();
    const std::optional<CheckResult>& check = ShownCheck(m_session);
    const CheckFinding* bad = check ? check->firstError() : nullptr;
    // A chosen move takes precedence over the check's first error. If the chosen move is not
    // present, nothing is marked; the error does not step in for it.
    const CheckMove* move = m_chosenMove ? &*m_chosenMove : bad ? &bad->move : nullptr;
    if (!move || !move->present || m_image.isNull())
        return;
    // The same mapping as the moves: table inches to pixels of the image.
    const QPoint origin = contentsRect().topLeft();
    // A move far off the table is drawn towards where it goes, not to a pixel Qt cannot hold.
    auto at = [&](double x, double y) {
        auto clamp = [](double v) { return std::clamp(v, -100000.0, 100000.0); };
        return QPointF(clamp(origin.x() + m_geometry.pixelX(x)), clamp(origin.y() + m_geometry.pixelY(y)));
    };
    const QPointF from = at(move->fromX, move->fromY);
    const QPointF to = at(move->toX, move->toY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(markerColour(), 3));
    painter.drawLine(from, to);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(to, 7.0, 7.0);
    m_marker = to.toPoint();
}

void CPreviewCanvas::paintScaleBar(QPainter& painter) const
{
    const QRect area = contentsRect();
    // The bar may take up to a third of the panel's width.
    const ScaleBar bar = ChooseScaleBar(m_geometry.scale(), area.width() / 3);
    if (bar.pixels <= 0)
        return;
    // In the strip under the drawing: the bar, and its length beside it.
    const int x = area.left() + 10;
    // With the drawing's last pixel row at 577, the bar lies at 577 + 11 + 1 = 589, and the
    // label's box starts at 578 and is 20 pixels high.
    const int y = area.bottom() + kScaleStrip / 2 + 1;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x, y, x + bar.pixels, y);
    painter.drawLine(x, y - 4, x, y + 4);
    painter.drawLine(x + bar.pixels, y - 4, x + bar.pixels, y + 4);
    painter.drawText(QRect(x + bar.pixels + 6, area.bottom() + 1, area.width() - bar.pixels - 16, kScaleStrip - 2),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(bar.label));
}

// The picture is marked stale before setLook(), whose signal asks look() and so builds the new
// picture. Without a simulation the picture is empty and the toolpath is shown.
void CPreviewCanvas::simulationChanged()
{
    m_pictureStale = true;
    setLook(Look::FinishedBoard);
}

void CPreviewCanvas::setLook(Look look)
{
    m_look = look;
    update();
    // Sends the look actually shown, not the one asked for: FinishedBoard with an empty picture is
    // reported as Toolpath. m_look keeps the request.
    emit lookChanged(this->look());
}

// Built on first use after simulationChanged() and then kept, so a new simulation in the session
// stays unseen until that is called.
const FinishedBoardPicture& CPreviewCanvas::picture() const
{
    if (m_pictureStale) {
        m_picture = m_session.simulation ? FinishedBoardPicture(*m_session.simulation) : FinishedBoardPicture();
        m_pictureStale = false;
    }
    return m_picture;
}

CPreviewCanvas::Look CPreviewCanvas::look() const
{
    return m_look == Look::FinishedBoard && !picture().empty() ? Look::FinishedBoard : Look::Toolpath;
}

QTransform CPreviewCanvas::tableToWidget() const
{
    const QPoint origin = contentsRect().topLeft();
    const double scale = m_geometry.scale();
    const PreviewView& view = m_geometry.view();
    // Table y grows upwards and widget y downwards, hence the negative scale. With scale 10,
    // height 600 and no shift or view offset, table y 5 lands at 600 - 50 = 550 pixels below the
    // origin.
    return QTransform(scale, 0.0, 0.0, -scale, origin.x() + (m_geometry.shiftX() - view.left) * scale,
                      origin.y() + m_geometry.height() - (m_geometry.shiftY() - view.bottom) * scale);
}

void CPreviewCanvas::paintFinished(QPainter& painter)
{
    const QRect area = contentsRect();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    std::vector<PreviewSegment> table;
    m_geometry.addTableOutline(m_session.setup, table);
    painter.setPen(QPen(toQColor(PenColor(m_session.setup, PreviewPen::Border)), 1));
    for (const PreviewSegment& s : table)
        painter.drawLine(area.left() + s.x1, area.top() + s.y1, area.left() + s.x2, area.top() + s.y2);
    picture().paint(painter, tableToWidget());
    // The scale bar is painted next with the same painter, in the strip outside this clip.
    painter.setClipping(false);
}

void CPreviewCanvas::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent() opens its own on the same
        // widget; Qt allows only one at a time.
        QPainter painter(this);
        // The toolpath's image is kept up to date in either look: it is one click away.
        drawPending();
        if (look() == Look::FinishedBoard)
            paintFinished(painter);
        else if (!m_image.isNull())
            painter.drawImage(contentsRect().topLeft(), m_image);
        paintScaleBar(painter);
        // Painted last, so the marker lies over either look.
        drawCheckMarker(painter);
    }
    QFrame::paintEvent(event);
}

} // namespace torvelix
