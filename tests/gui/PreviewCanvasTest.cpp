/*
 * Checks that moves recorded in a session reach the screen through the preview pane. BeginPreview
 * clears the old moves, recordFeed adds one to the recorder and ShowPreview makes it visible, and
 * the tests keep to that order. What is on screen is judged by grabbing the canvas as an image and
 * counting pixels in the route and border colours. Session and pane are joined by the session's
 * previewListener, which a pane fills when it is made and empties when it goes, unless a newer
 * pane has taken it over.
 */
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "support/TempDir.h"

#include <QtTest>

#include <memory>

namespace torvelix {

using test::TempDir;

class PreviewCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void feedMoveShowsInTheRouteColourAfterShow();
    void beginClearsTheMovesButKeepsTheTable();
    void resizeDrawsTheMovesAgainAtTheNewSize();
    void paneHandsTheListenerOnlyWhileItExists();
};

namespace {

// The tests tell lines apart by exact colour, so these two must differ from each other and from
// whatever else the canvas draws.
QColor routeColour(0, 0, 255);
QColor borderColour(134, 19, 163);

// A session with the default table (0..50 by 0..50, border 1), no pins, and a recorder
// in dir.
void prepare(PageSession& session, const TempDir& dir)
{
    // The defaults go in first, so that they cannot replace the colours set below.
    SetDefaultSettings(session, dir.path());
    session.setup.routeColor = {routeColour.red(), routeColour.green(), routeColour.blue()};
    session.setup.borderColor = {borderColour.red(), borderColour.green(), borderColour.blue()};
}

// Counts exact matches only: a pixel blended with its background is not counted. Each comparison
// adds 0 or 1 to the sum.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// What the pane shows on screen now.
QImage onScreen(CPreviewWnd& pane)
{
    // grab() renders the widget itself, so other windows on the screen do not matter. RGB32 has no
    // alpha, so each pixel reads as opaque and can equal the opaque colours above.
    return pane.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Adds the move to the recorder only; the canvas does not show it before ShowPreview.
void recordFeed(PageSession& session, float x1, float y1, float x2, float y2)
{
    session.recorder.append(kPreviewFeed, {x1, y1, 0, x2}, {x2, y2, 0, y2}, 1);
}

} // namespace

void PreviewCanvasTest::feedMoveShowsInTheRouteColourAfterShow()
{
    // Declared first and so destroyed last, after the pane and the session whose recorder works in
    // this directory.
    TempDir dir;
    PageSession session;
    prepare(session, dir);
    CPreviewWnd pane(session);
    pane.resize(300, 500);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    BeginPreview(session);
    recordFeed(session, 10, 10, 40, 40);
    QCOMPARE(pixelsOf(onScreen(pane), routeColour), 0); // recorded, not yet shown
    ShowPreview(session);

    const QImage image = onScreen(pane);
    // The limits are loose on purpose. With 300 pixels for a 50 inch table the scale is at most 6
    // pixels an inch, so the 30 inch diagonal crosses at most 180 columns; 100 leaves room for
    // margins.
    QVERIFY(pixelsOf(image, borderColour) > 100);
    // A 30 by 30 inch diagonal at several pixels an inch.
    QVERIFY(pixelsOf(image, routeColour) > 100);
    // Centre of the move: table (25, 25), in the middle of the table's outline.
    const QRect table = pane.canvas()->contentsRect();
    // The geometry counts pixels from the corner of the contents, while the grabbed image includes
    // the frame, hence the added left and top.
    const PreviewGeometry& geometry = pane.canvas()->geometry();
    const int x = table.left() + static_cast<int>(geometry.pixelX(25));
    const int y = table.top() + static_cast<int>(geometry.pixelY(25));
    // The casts above cut off fractions, so the line may pass one pixel to the side; the 3 by 3
    // square round the point allows for that.
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            hit = hit || image.pixelColor(x + dx, y + dy) == routeColour;
    QVERIFY(hit);
}

void PreviewCanvasTest::beginClearsTheMovesButKeepsTheTable()
{
    TempDir dir;
    PageSession session;
    prepare(session, dir);
    CPreviewWnd pane(session);
    pane.resize(300, 500);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    BeginPreview(session);
    recordFeed(session, 10, 10, 40, 40);
    ShowPreview(session);
    // Without this check the zero count after the second begin would prove nothing.
    QVERIFY(pixelsOf(onScreen(pane), routeColour) > 0);

    // No ShowPreview follows: begin alone has to take the moves off the screen.
    BeginPreview(session);
    const QImage image = onScreen(pane);
    QCOMPARE(pixelsOf(image, routeColour), 0);
    QVERIFY(pixelsOf(image, borderColour) > 100);
}

void PreviewCanvasTest::resizeDrawsTheMovesAgainAtTheNewSize()
{
    TempDir dir;
    PageSession session;
    prepare(session, dir);
    CPreviewWnd pane(session);
    pane.resize(300, 500);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    BeginPreview(session);
    recordFeed(session, 10, 10, 40, 40);
    ShowPreview(session);
    const int before = pixelsOf(onScreen(pane), routeColour);

    // Nothing is recorded or shown again, so the canvas has to redraw the earlier moves itself.
    // The new size may arrive with later events, so the check runs the event loop until the image
    // fits the contents.
    pane.resize(600, 1000);
    QTRY_COMPARE(pane.canvas()->image().size(), pane.canvas()->contentsRect().size());
    // If 150 pixels were counted before, more than 225 are needed now: a true doubling gives about
    // 300, a picture left at the old scale only 150.
    const int after = pixelsOf(onScreen(pane), routeColour);
    // Twice the scale: about twice as many pixels along the diagonal.
    QVERIFY2(after > before * 3 / 2, qPrintable(QString("%1 then %2").arg(before).arg(after)));
}

void PreviewCanvasTest::paneHandsTheListenerOnlyWhileItExists()
{
    TempDir dir;
    PageSession session;
    prepare(session, dir);
    // Held by pointer so that the test can choose the moment the pane is destroyed.
    auto first = std::make_unique<CPreviewWnd>(session);
    QVERIFY(session.previewListener.begin);
    QVERIFY(session.previewListener.show);
    first.reset();
    QVERIFY(!session.previewListener.begin);
    QVERIFY(!session.previewListener.show);
    BeginPreview(session); // no window: nothing to call
    ShowPreview(session);

    // A pane made again (a new table) takes over; the old one going does not unhook it.
    first = std::make_unique<CPreviewWnd>(session);
    // Both panes are alive here, so the destructor of the first has to tell that the listener is
    // no longer its own before it clears anything.
    CPreviewWnd second(session);
    first.reset();
    QVERIFY(session.previewListener.begin);
    QVERIFY(session.previewListener.show);
}

} // namespace torvelix

QTEST_MAIN(torvelix::PreviewCanvasTest)
#include "PreviewCanvasTest.moc"
