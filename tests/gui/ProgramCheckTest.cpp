/*
 * Takes one stringer job from fitting the table to running off it, and follows the program check
 * from the status label to the marker on the preview and the question Run asks. Values are typed
 * into the page's fields, and moving the focus to another field is what makes the page take them
 * up. The preview pane in the same sheet then shows the result. Run is answered with No, and the
 * test ends by looking for the files that must not be there.
 */
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "OpenPage.h"
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class ProgramCheckTest : public QObject {
    Q_OBJECT

private slots:
    void anOffTableStringerShowsItsErrorAndMarkerAndNoWritesNothing();
};

void ProgramCheckTest::anOffTableStringerShowsItsErrorAndMarkerAndNoWritesNothing()
{
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    // Set before the sheet is made, so that the open page is in front: focus moves only between
    // fields that are visible, and the edits below depend on it.
    session.setup.lastPage = kOpenPage;
    // A Run would write the controller's program and job list here.
    session.setup.autorunPath = dir.path().string();
    session.setup.controllerPath = dir.path().string();
    session.recorder.setFile(dir / "sdraw.tmp");

    WindowCalls windowCalls;

    CMainSheet sheet(session, windowCalls);
    sheet.resize(1000, 740);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<COpenPage*>("openPage");
    auto* pane = sheet.findChild<CPreviewWnd*>("previewPane");
    QVERIFY(page && pane);
    auto* status = pane->findChild<QLabel*>("checkStatus");
    QVERIFY(status);

    // A stringer that fits: the check is clean and nothing is marked.
    auto* rises = page->findChild<QLineEdit*>("rises");
    auto* rise = page->findChild<QLineEdit*>("riseHeight");
    QVERIFY(rises && rise);
    // Selecting all first makes the typed digit replace the old number; otherwise it would be
    // added to it.
    rises->setFocus();
    rises->selectAll();
    QTest::keyClicks(rises, "3");
    // Leaving the field ends the edit. repaint() then draws at once, without waiting for the event
    // loop, so the marker read below belongs to the new job.
    rise->setFocus();
    pane->canvas()->repaint();
    // The escaped bytes are a dash in UTF-8, hence fromUtf8. Only the start is compared, since the
    // rest depends on the job.
    QVERIFY2(status->text().startsWith(QString::fromUtf8("Check: OK \xE2\x80\x94 ")), qPrintable(status->text()));
    QVERIFY(!pane->canvas()->markerPoint());

    // Thirty rises run off the end of the 192-inch table.
    rises->setFocus();
    rises->selectAll();
    QTest::keyClicks(rises, "30");
    rise->setFocus();
    pane->canvas()->repaint();
    QVERIFY2(status->text().contains("leaves the table: Y "), qPrintable(status->text()));
    QVERIFY(status->text().contains(" errors "));
    QVERIFY(status->text().contains("line "));
    // Empty when nothing is marked. The check that follows leaves the test on failure, so the
    // marker is not dereferenced without a value.
    const std::optional<QPoint> marker = pane->canvas()->markerPoint();
    QVERIFY(marker.has_value());
    // The marker stands at the end of the bad move, drawn in its own colour (its ring is
    // 7 pixels round the point).
    const QImage shot = pane->canvas()->grab().toImage();
    bool ringSeen = false;
    // Searches 8 pixels each way, one more than the ring's 7, and stops at the first hit. The
    // bounds test is needed because a marker near the edge puts part of this square outside the
    // image.
    for (int dx = -8; dx <= 8 && !ringSeen; ++dx)
        for (int dy = -8; dy <= 8 && !ringSeen; ++dy) {
            const QPoint p = *marker + QPoint(dx, dy);
            ringSeen = shot.rect().contains(p) && shot.pixelColor(p) == CPreviewCanvas::markerColour();
        }
    QVERIFY(ringSeen);

    // Run asks, listing the errors; No (the default) writes nothing.
    QString question;
    // The handler only notes what it saw and the checks come after the click, because a failed
    // QVERIFY inside the lambda would leave the lambda and not the test.
    bool noWasDefault = false;
    test::ModalScript script([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        question = box->text();
        noWasDefault = box->defaultButton() == box->button(QMessageBox::No);
        // No is pressed outright, so whether it was also the default, the answer Enter gives, has
        // to be noted separately.
        box->button(QMessageBox::No)->click();
    });
    auto* run = page->findChild<QPushButton*>("runButton");
    QVERIFY(run);
    run->click();
    QVERIFY(question.startsWith("The program check found "));
    QVERIFY(question.contains("line "));
    QVERIFY(question.endsWith("Write the program anyway?"));
    QVERIFY(noWasDefault);
    // Both output paths were pointed at this directory, so a file written by Run would turn up
    // here.
    QVERIFY(!std::filesystem::exists(dir / "stringer.tap"));
    QVERIFY(!std::filesystem::exists(dir / "jobs.tap"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::ProgramCheckTest)
#include "ProgramCheckTest.moc"
