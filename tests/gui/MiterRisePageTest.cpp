/*
 * Follows the fixed top width on the Miter Rise page through the top cut choices. The example shop
 * is read into a session, the sheet is shown on that page, and the test works its widgets as an
 * operator would, then compares them with session.stringer.
 */
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "MiterRisePage.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ShownSheet.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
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

private:
    void openShop(TempDir& dir, PageSession& session)
    {
        QVERIFY(ReadExampleShop(dir, session));
        // Must be set before the sheet is built, which opens on this page.
        session.setup.lastPage = kMiterRisePage;
    }
};

void MiterRisePageTest::fixedTopWidthTakesInputOnlyForACutTop()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    auto* page = test::ShowSheetOn<CMiterRisePage>(sheet, "miterRisePage");
    QVERIFY(page);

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
    // Taken after CUT is chosen, so a later difference comes from the new width and not from the
    // change of cut.
    const QString cutLength = length->text();

    width->setFocus();
    // Selected first so that the typed 6 replaces 3.500 instead of being inserted into it.
    width->selectAll();
    QTest::keyClicks(width, "6");
    page->findChild<QLineEdit*>("riseHeight")->setFocus(); // leaving the edit recomputes
    QCOMPARE(session.stringer.topCutWidth, 6.0f);
    QVERIFY(length->text() != cutLength);

    topCut->setCurrentIndex(1); // "NONE"
    QVERIFY(!width->isEnabled());
    // Choosing another cut only locks the field; the stored width stays for the next CUT.
    QCOMPARE(session.stringer.topCutWidth, 6.0f);
}

// Shift Stringer and Clear Y Position: StringerPagesTest::shiftAndClearMoveTheFixture.

} // namespace torvelix

QTEST_MAIN(torvelix::MiterRisePageTest)
#include "MiterRisePageTest.moc"
