/*
 * Types a rise count and a rise height into the Open page and follows them to the controller's job
 * and on to the displayed material length. Each value is entered by keyboard and taken over when
 * the focus moves to another field.
 */
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "OpenPage.h"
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

class OpenPageTest : public QObject {
    Q_OBJECT

private slots:
    void typingARiseHeightShowsTheMaterialLength();

private:
    void openShop(TempDir& dir, PageSession& session)
    {
        QVERIFY(ReadExampleShop(dir, session));
        session.setup.lastPage = kOpenPage;
    }
};

void OpenPageTest::typingARiseHeightShowsTheMaterialLength()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    auto* page = test::ShowSheetOn<COpenPage>(sheet, "openPage");
    QVERIFY(page);

    auto* rises = page->findChild<QLineEdit*>("rises");
    auto* rise = page->findChild<QLineEdit*>("riseHeight");
    auto* length = page->findChild<QLineEdit*>("materialLength");
    QVERIFY(rises && rise && length);
    QVERIFY(length->isReadOnly());
    // The length of the example job, kept so that the recomputed one can be shown to differ.
    const QString before = length->text();
    QVERIFY(!before.isEmpty());

    rises->setFocus();
    rises->selectAll();
    QTest::keyClicks(rises, "3");
    rise->setFocus(); // leaving the field recomputes
    rise->selectAll();
    QTest::keyClicks(rise, "8");
    // Moving on to a third field makes the page take over the 8; the job is checked only after
    // this.
    page->findChild<QLineEdit*>("roughCut")->setFocus();

    QCOMPARE(page->controller().job().rises, 3);
    QCOMPARE(page->controller().job().riseHeight, 8.0f);
    QVERIFY(length->text() != before);
    // The field must show the writer's largest Y, rounded to three decimals, so the display and
    // the generated output agree.
    QCOMPARE(length->text(), QString::asprintf("%.3f", session.writer.maxY));

    // Letters cannot be typed into the number of rises.
    rises->setFocus();
    QTest::keyClicks(rises, "x");
    QCOMPARE(rises->text(), QString("3"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::OpenPageTest)
#include "OpenPageTest.moc"
