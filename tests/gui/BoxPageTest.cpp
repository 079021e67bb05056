#include "BoxPage.h"
#include "CMainSheet.h"
#include "Session.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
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
    void shiftAndClearMoveTheFixture();
};

namespace {

void openShop(TempDir& dir, Session& session)
{
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = kBoxPage;
}

} // namespace

void BoxPageTest::choosingOpenShowsTheTwoAmounts()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    QVERIFY(page);
    QCOMPARE(sheet.pages()->currentWidget(), page);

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

    bottom->setCurrentIndex(bottom->findText("OPEN"));
    QVERIFY(offset->isVisible());
    QVERIFY(shim->isVisible());
    QVERIFY(offsetLabel->isVisible());
    QVERIFY(offset->isEnabled());
    QCOMPARE(offset->text(), QString("0.000"));

    // A typed amount is the job's once the field is left.
    offset->setFocus();
    offset->selectAll();
    QTest::keyClicks(offset, "1.5");
    shim->setFocus();
    QCOMPARE(page->controller().job().offsetAmount, 1.5f);

    bottom->setCurrentIndex(bottom->findText("REG"));
    QVERIFY(!offset->isVisible());
    QVERIFY(!shim->isVisible());
    QCOMPARE(page->controller().job().offsetAmount, 0.0f);
}

void BoxPageTest::shiftAndClearMoveTheFixture()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    const int fixture = page->controller().job().fixture;
    const float ownY = session.stringer.fixtures.at(static_cast<size_t>(fixture)).y;
    auto* distance = page->findChild<QLineEdit*>("shiftDistance");
    QCOMPARE(distance->text(), page->findChild<QLineEdit*>("materialLength")->text());

    distance->setText("24");
    QTest::mouseClick(page->findChild<QPushButton*>("shiftStringerButton"), Qt::LeftButton);
    QCOMPARE(session.pages.boxFixtureY.at(static_cast<size_t>(fixture)), ownY + 24.0f);
    QCOMPARE(distance->text(), QString("24"));

    QTest::mouseClick(page->findChild<QPushButton*>("clearYPositionButton"), Qt::LeftButton);
    QCOMPARE(session.pages.boxFixtureY.at(static_cast<size_t>(fixture)), ownY);
}

} // namespace torvelix

QTEST_MAIN(torvelix::BoxPageTest)
#include "BoxPageTest.moc"
