#include "FinishedBoardPicture.h"
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "pages/BoxPageController.h"
#include "support/ExampleShop.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace torvelix {

using test::RecordingOperator;
using test::TempDir;

class FinishedBoardTest : public QObject {
    Q_OBJECT

private slots:
    void boxPairShowsItsHousingsAndHoles();
};

namespace {

// The pixels of colour inside rect of image.
int pixelsIn(const QImage& image, const QRect& rect, const QColor& colour)
{
    int n = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

// A 14-rise box pair of the example shop (the first material: 1.5 thick, housings down to
// 1.0, drilled) on the BOTH SIDES fixture: after the Recompute the pane shows the
// finished boards, each with its housings in the shade of their depth, and zoomed in, the
// cut-offs open to the white under the board; the toolpath is one click away.
void FinishedBoardTest::boxPairShowsItsHousingsAndHoles()
{
    TempDir dir;
    PageSession session;
    QVERIFY(test::ReadExampleShop(dir, session));
    session.recorder.setFile(dir / "sdraw.tmp");
    CPreviewWnd pane(session);
    pane.resize(700, 900);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    RecordingOperator op;
    BoxPageController page(session, op);
    page.activate();
    PageFields& f = page.fields();
    f.select(FieldId::StringerType, 0); // BOTH
    page.listChanged(FieldId::StringerType);
    f.select(FieldId::Fixture, 2); // BOTH SIDES
    page.listChanged(FieldId::Fixture);
    f.setText(FieldId::Rises, "14");
    f.setText(FieldId::RiseHeight, "7.375");
    f.setText(FieldId::RoughCut, "10.250");
    page.ReadLengths();
    page.Recompute();

    QVERIFY(session.simulation.has_value());
    QCOMPARE(static_cast<int>(session.simulation->boards.size()), 2);
    CPreviewCanvas* canvas = pane.canvas();
    QCOMPARE(canvas->look(), CPreviewCanvas::Look::FinishedBoard);
    auto* finishedButton = pane.findChild<QPushButton*>("finishedBoardButton");
    auto* toolpathButton = pane.findChild<QPushButton*>("toolpathButton");
    QVERIFY(finishedButton && toolpathButton);
    QVERIFY(finishedButton->isChecked());
    canvas->fitStringer();

    const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QTransform map = canvas->tableToWidget();
    const Material& material = session.stringer.materials.at(0);
    // The housings' floor at the finished thickness: a third of the board deep.
    const QColor housing = FinishedBoardPicture::depthColour((material.thickness - material.finishedThickness)
                                                             / (material.thickness - material.skin));
    for (const FinishedBoard& board : session.simulation->boards) {
        const QRect rect = map.mapRect(QRectF(board.stock.x, board.stock.y, board.stock.width, board.stock.length))
                               .toAlignedRect()
                               .adjusted(2, 2, -2, -2);
        QVERIFY2(rect.width() > 20 && rect.height() > 200, qPrintable(QString("board %1 x %2").arg(rect.width()).arg(rect.height())));
        // Housings: a good share of the board in their shade; uncut wood around them.
        const int housingPixels = pixelsIn(image, rect, housing);
        QVERIFY2(housingPixels > rect.width() * rect.height() / 20, qPrintable(QString::number(housingPixels)));
        QVERIFY(pixelsIn(image, rect, FinishedBoardPicture::woodColour()) > rect.width() * rect.height() / 20);
        // The stringer's outline, bold.
        QVERIFY(pixelsIn(image, rect, FinishedBoardPicture::outlineColour()) > 100);
    }
    // Zoomed in on the foot of the first board: the bottom cut-off and the drilled holes
    // open to the white under the board.
    const FinishedBoard& first = session.simulation->boards.front();
    canvas->zoomAt(map.map(QPointF(first.stock.x + first.stock.width / 2.0, first.stock.y + 8.0)), 12.0);
    const QImage foot = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect footBoard = canvas->tableToWidget()
                                .mapRect(QRectF(first.stock.x, first.stock.y, first.stock.width, first.stock.length))
                                .toAlignedRect()
                                .intersected(foot.rect())
                                .adjusted(4, 4, -4, -4);
    QVERIFY2(pixelsIn(foot, footBoard, FinishedBoardPicture::holeColour()) > 200,
             qPrintable(QString::number(pixelsIn(foot, footBoard, FinishedBoardPicture::holeColour()))));
    QVERIFY(pixelsIn(foot, footBoard, housing) > 200);
    // The check line carries the measure of the stair.
    QVERIFY2(pane.checkStatus()->text().contains("14 steps within"), qPrintable(pane.checkStatus()->text()));

    // The toolpath one click away: no board shading there.
    QTest::mouseClick(toolpathButton, Qt::LeftButton);
    QCOMPARE(canvas->look(), CPreviewCanvas::Look::Toolpath);
    QVERIFY(toolpathButton->isChecked());
    const QImage toolpath = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pixelsIn(toolpath, toolpath.rect(), housing), 0);
    // A new Recompute shows the finished board again.
    page.Recompute();
    QCOMPARE(canvas->look(), CPreviewCanvas::Look::FinishedBoard);
    QVERIFY(finishedButton->isChecked());
}

} // namespace torvelix

QTEST_MAIN(torvelix::FinishedBoardTest)
#include "FinishedBoardTest.moc"
