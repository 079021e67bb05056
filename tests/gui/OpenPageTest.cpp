#include "CMainSheet.h"
#include "OpenPage.h"
#include "Session.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class OpenPageTest : public QObject {
    Q_OBJECT

private slots:
    void typingARiseHeightShowsTheMaterialLength();
    void aBadFieldKeepsTheSheetOnThePage();

private:
    void openShop(TempDir& dir, Session& session)
    {
        QVERIFY(ReadExampleShop(dir, session));
        session.setup.lastPage = kOpenPage;
    }
};

void OpenPageTest::typingARiseHeightShowsTheMaterialLength()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<COpenPage*>("openPage");
    QVERIFY(page);
    QCOMPARE(sheet.pages()->currentWidget(), page);

    auto* rises = page->findChild<QLineEdit*>("rises");
    auto* rise = page->findChild<QLineEdit*>("riseHeight");
    auto* length = page->findChild<QLineEdit*>("materialLength");
    QVERIFY(rises && rise && length);
    QVERIFY(length->isReadOnly());
    const QString before = length->text();
    QVERIFY(!before.isEmpty());

    rises->setFocus();
    rises->selectAll();
    QTest::keyClicks(rises, "3");
    rise->setFocus(); // leaving the field recomputes
    rise->selectAll();
    QTest::keyClicks(rise, "8");
    page->findChild<QLineEdit*>("roughCut")->setFocus();

    QCOMPARE(page->controller().job().rises, 3);
    QCOMPARE(page->controller().job().riseHeight, 8.0f);
    QVERIFY(length->text() != before);
    QCOMPARE(length->text(), QString::asprintf("%.3f", session.writer.maxY));

    // Letters cannot be typed into the number of rises.
    rises->setFocus();
    QTest::keyClicks(rises, "x");
    QCOMPARE(rises->text(), QString("3"));
}

void OpenPageTest::aBadFieldKeepsTheSheetOnThePage()
{
    TempDir dir;
    Session session;
    openShop(dir, session);
    CMainSheet sheet(session);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<COpenPage*>("openPage");
    page->findChild<QLineEdit*>("topAllowance")->setText("-1");

    QString shown;
    const auto acceptMessage = [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    };
    QTimer::singleShot(0, acceptMessage);
    sheet.pages()->setCurrentIndex(0);
    QCOMPARE(shown, QString("Top Allowance must be a positive number."));
    QCOMPARE(sheet.pages()->currentIndex(), static_cast<int>(kOpenPage));
    // The text stays for the operator to mend.
    QCOMPARE(page->findChild<QLineEdit*>("topAllowance")->text(), QString("-1"));
    QCOMPARE(session.setup.lastPage, static_cast<int>(kOpenPage));

    // Left again unmended, it is refused again.
    shown.clear();
    QTimer::singleShot(0, acceptMessage);
    sheet.pages()->setCurrentIndex(0);
    QCOMPARE(shown, QString("Top Allowance must be a positive number."));
    QCOMPARE(sheet.pages()->currentIndex(), static_cast<int>(kOpenPage));

    page->findChild<QLineEdit*>("topAllowance")->setText("0");
    // Mended, it may be left.
    sheet.pages()->setCurrentIndex(0);
    QCOMPARE(sheet.pages()->currentIndex(), 0);
    QCOMPARE(session.setup.lastPage, 0);
}

} // namespace torvelix

QTEST_MAIN(torvelix::OpenPageTest)
#include "OpenPageTest.moc"
