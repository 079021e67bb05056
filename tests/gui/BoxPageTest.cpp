/*
 * Checks on the main window's box page that the offset and shim amounts show while the bottom cut
 * is OPEN and are hidden again for REG. The one test works as an operator would, choosing from the
 * list, typing and leaving the field, then reads the result from the page controller's job. Its
 * steps build on each other: the amount typed under OPEN is what the return to REG must clear.
 */
#include "BoxPage.h"
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ShownSheet.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class BoxPageTest : public QObject {
    Q_OBJECT

private slots:
    void choosingOpenShowsTheTwoAmounts();
};

namespace {

void openShop(TempDir& dir, PageSession& session)
{
    QVERIFY(ReadExampleShop(dir, session));
    // Set before the test builds the main sheet from this session.
    session.setup.lastPage = kBoxPage;
}

} // namespace

void BoxPageTest::choosingOpenShowsTheTwoAmounts()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    auto* page = test::ShowSheetOn<CBoxPage>(sheet, "boxPage");
    QVERIFY(page);

    auto* bottom = page->findChild<QComboBox*>("bottomCut");
    auto* offset = page->findChild<QLineEdit*>("offsetAmount");
    auto* shim = page->findChild<QLineEdit*>("shimAmount");
    auto* offsetLabel = page->findChild<QLabel*>("offsetAmountLabel");
    QVERIFY(bottom && offset && shim && offsetLabel);
    QCOMPARE(bottom->count(), 6);
    QVERIFY(!offset->isVisible());
    QVERIFY(!shim->isVisible());
    QVERIFY(!offsetLabel->isVisible());
    QVERIFY(!page->findChild<QPushButton*>("returnStringerButton")->isVisible());
    QVERIFY(page->findChild<QPushButton*>("shiftStringerButton")->isVisible());

    // findText() gives -1 for a missing entry, which would deselect the list rather than choose
    // OPEN.
    bottom->setCurrentIndex(bottom->findText("OPEN"));
    QVERIFY(offset->isVisible());
    QVERIFY(shim->isVisible());
    QVERIFY(offsetLabel->isVisible());
    QVERIFY(offset->isEnabled());
    QCOMPARE(offset->text(), QString("0.000"));

    // A typed amount is the job's once the field is left.
    offset->setFocus();
    // Selecting everything makes the typed 1.5 replace the 0.000 instead of being added to it.
    offset->selectAll();
    QTest::keyClicks(offset, "1.5");
    shim->setFocus();
    QCOMPARE(page->controller().job().offsetAmount, 1.5f);

    bottom->setCurrentIndex(bottom->findText("REG"));
    QVERIFY(!offset->isVisible());
    QVERIFY(!shim->isVisible());
    // Hiding the field isn't enough: the 1.5 stored above must be back to 0 in the job.
    QCOMPARE(page->controller().job().offsetAmount, 0.0f);
}

// Shift Stringer and Clear Y Position: StringerPagesTest::shiftAndClearMoveTheFixture.

} // namespace torvelix

QTEST_MAIN(torvelix::BoxPageTest)
#include "BoxPageTest.moc"
