#include "CMainSheet.h"
#include "MiterRisePage.h"
#include "Session.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class MiterRisePageTest : public QObject {
    Q_OBJECT

private slots:
    void fixedTopWidthTakesInputOnlyForACutTop();
    void shiftButtonsShowAndReturnStaysHidden();

private:
    void openShop(TempDir& dir, Session& session)
    {
        QVERIFY(ReadExampleShop(dir, session));
        session.setup.lastPage = kMiterRisePage;
    }
};

void MiterRisePageTest::fixedTopWidthTakesInputOnlyForACutTop()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CMiterRisePage*>("miterRisePage");
    QVERIFY(page);
    QCOMPARE(sheet.pages()->currentWidget(), page);

    auto* topCut = page->findChild<QComboBox*>("topCut");
    auto* width = page->findChild<QLineEdit*>("fixedTopWidth");
    auto* length = page->findChild<QLineEdit*>("materialLength");
    QVERIFY(topCut && width && length);
    QCOMPARE(topCut->count(), 4);
    QCOMPARE(topCut->currentText(), QString("REG"));
    QVERIFY(!width->isEnabled());

    topCut->setCurrentIndex(3); // "CUT"
    QVERIFY(width->isEnabled());
    QCOMPARE(width->text(), QString("3.500")); // the remembered width
    const QString cutLength = length->text();

    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "6");
    page->findChild<QLineEdit*>("riseHeight")->setFocus(); // leaving the edit recomputes
    QCOMPARE(session.stringer.topCutWidth, 6.0f);
    QVERIFY(length->text() != cutLength);

    topCut->setCurrentIndex(1); // "NONE"
    QVERIFY(!width->isEnabled());
    QCOMPARE(session.stringer.topCutWidth, 6.0f);
}

void MiterRisePageTest::shiftButtonsShowAndReturnStaysHidden()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CMiterRisePage*>("miterRisePage");
    auto* shift = page->findChild<QPushButton*>("shiftStringerButton");
    auto* clear = page->findChild<QPushButton*>("clearYPositionButton");
    auto* back = page->findChild<QPushButton*>("returnStringerButton");
    QVERIFY(shift && clear && back);
    QVERIFY(shift->isVisible() && clear->isVisible());
    QVERIFY(!back->isVisible());

    const int fixture = page->controller().job().fixture;
    const float start = session.pages.miterFixtureY[static_cast<size_t>(fixture)];
    auto* distance = page->findChild<QLineEdit*>("shiftDistance");
    distance->setText("12");
    QTest::mouseClick(shift, Qt::LeftButton);
    QCOMPARE(session.pages.miterFixtureY[static_cast<size_t>(fixture)], start + 12.0f);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(session.pages.miterFixtureY[static_cast<size_t>(fixture)], start);
}

} // namespace torvelix

QTEST_MAIN(torvelix::MiterRisePageTest)
#include "MiterRisePageTest.moc"
