// The stair calculator on a stringer page: "Use" fills the page's fields and recomputes,
// and the page's verdict line follows the rise typed.

#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "OpenPage.h"
#include "shared/PageSession.h"
#include "StairCalculatorDlg.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace torvelix {

using test::child;
using test::ModalScript;
using test::TempDir;

class StairCalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void useFillsThePageAndRecomputes();
    void theVerdictFollowsTheRise();

private:
    // The example shop's window on its Open page, judged by US residential.
    struct OpenShop {
        TempDir dir;
        PageSession session;
        WindowCalls windowCalls; // outlives the sheet
        std::unique_ptr<CMainSheet> sheet;
        // Belongs to the sheet and is valid only as long as the sheet is.
        COpenPage* page = nullptr;

        OpenShop()
        {
            if (!test::ReadExampleShop(dir, session))
                qFatal("the example shop does not read");
            session.setup.lastPage = kOpenPage;
            session.shop.codeProfile = "irc";
            sheet = std::make_unique<CMainSheet>(session, windowCalls);
            sheet->show();
            if (!QTest::qWaitForWindowExposed(sheet.get()))
                qFatal("the window is not shown");
            page = sheet->findChild<COpenPage*>("openPage");
            if (!page)
                qFatal("no Open page");
        }
    };
    // Replaces the field's text as an operator would. The next widget must be a different one that
    // can take the focus, or the edit wouldn't end.
    static void type(QLineEdit* field, const QString& text, QWidget* next)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        next->setFocus(); // leaving the field recomputes
    }
};

void StairCalculatorTest::useFillsThePageAndRecomputes()
{
    OpenShop shop;
    COpenPage* page = shop.page;
    auto* length = child<QLineEdit>(page, "materialLength");
    const QString lengthBefore = length->text();

    // 105 in floor to floor under IRC: the best stair is 14 rises of 7.5 in on 10 in treads.
    bool answered = false;
    ModalScript script([&](QWidget* modal) {
        auto* dialog = qobject_cast<StairCalculatorDlg*>(modal);
        QVERIFY(dialog);
        auto* totalRise = child<QLineEdit>(dialog, "totalRise");
        totalRise->setText("105");
        QTest::mouseClick(child<QPushButton>(dialog, "calculateButton"), Qt::LeftButton);
        auto* table = child<QTableWidget>(dialog, "candidates");
        QVERIFY(table->rowCount() > 1);
        QCOMPARE(table->item(0, 0)->text(), QString("1"));
        QCOMPARE(table->item(0, 1)->text(), QString("14"));
        QCOMPARE(table->item(0, 2)->text(), QString("7.500"));
        QCOMPARE(table->currentRow(), 0);
        answered = true;
        QTest::mouseClick(child<QPushButton>(dialog, "useButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(page, "stairCalculatorButton"), Qt::LeftButton);
    QTRY_VERIFY(answered);

    QCOMPARE(child<QLineEdit>(page, "rises")->text(), QString("14"));
    QCOMPARE(child<QLineEdit>(page, "riseHeight")->text().toDouble(), 7.5);
    QCOMPARE(child<QLineEdit>(page, "roughCut")->text().toDouble(), 10.0);
    const StairJob& job = page->controller().job();
    QCOMPARE(job.rises, 14);
    QCOMPARE(job.riseHeight, 7.5f);
    QCOMPARE(job.run, 10.0f);
    // Recomputed as if typed: the material length is the new stringer's.
    QVERIFY(length->text() != lengthBefore);
    QCOMPARE(length->text(), QString::asprintf("%.3f", shop.session.writer.maxY));
    // By hand, the example shop's open stringer (REG ends, 0.25 bit, 11.25 board): the
    // pitch's sine is 0.6 and cosine 0.8; the board measures 11.25 / 0.8 = 14.0625 along a
    // riser. The bottom cut's point (0.25, 14.0625 - 7.5 - 0.5) = (0.25, 6.0625) is put at
    // Y 1; it lies 6.0625 * 0.6 - 0.25 * 0.8 = 3.4375 along the board. The top cut's
    // point (-14.0625 / 0.75 - 0.2 / 0.6, 14.0625), moved 13 steps by (-10, 7.5) each, is
    // (-149.0833, 111.5625), 111.5625 * 0.6 + 149.0833 * 0.8 = 186.2042 along. No pin is
    // in the way: 1 + 186.2042 - 3.4375 = 183.767.
    QCOMPARE(length->text(), QString("183.767"));
    QCOMPARE(child<QLabel>(page, "stairVerdict")->text(), QString("Meets US residential"));
}

void StairCalculatorTest::theVerdictFollowsTheRise()
{
    OpenShop shop;
    COpenPage* page = shop.page;
    auto* rises = child<QLineEdit>(page, "rises");
    auto* rise = child<QLineEdit>(page, "riseHeight");
    auto* run = child<QLineEdit>(page, "roughCut");
    auto* verdict = child<QLabel>(page, "stairVerdict");

    type(rises, "12", rise);
    type(run, "10.5", rise);
    // 7.75 is exactly the limit named in the message below, so this shows that a rise equal to the
    // limit still passes, while 8.25 doesn't.
    type(rise, "7.75", run);
    QCOMPARE(verdict->text(), QString("Meets US residential"));
    type(rise, "8.25", run);
    QCOMPARE(verdict->text(), QString("Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1)"));
    // Advice only: Run is still offered.
    QVERIFY(child<QPushButton>(page, "runButton")->isEnabled());
    // Going back under the limit must clear the advice again; the verdict isn't kept from the
    // earlier value.
    type(rise, "7.5", run);
    QCOMPARE(verdict->text(), QString("Meets US residential"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::StairCalculatorTest)
#include "StairCalculatorTest.moc"
