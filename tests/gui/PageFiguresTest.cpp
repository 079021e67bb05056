// The figures of a stringer page are never stale: they follow the fields as they are
// typed, go while a field does not read (the code verdict too), keep the totals the stair
// calculator worked out, and say why a length stayed when a field changed.

#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "MiterRisePage.h"
#include "OpenPage.h"
#include "shared/PageSession.h"
#include "StairCalculatorDlg.h"
#include "pages/StairPageController.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace torvelix {

using test::child;
using test::ModalScript;
using test::TempDir;

class PageFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void typingUpdatesTheFiguresWithoutLeavingTheField();
    void theVerdictClearsWhileAFieldDoesNotRead();
    void useEntersTheCalculatorsStairExactly();
    void aLengthThePinsHoldSaysSo();

private:
    // The example shop's window on one page, judged by US residential.
    struct Shop {
        TempDir dir;
        PageSession session;
        WindowCalls windowCalls; // outlives the sheet
        std::unique_ptr<CMainSheet> sheet;

        explicit Shop(int page)
        {
            if (!test::ReadExampleShop(dir, session))
                qFatal("the example shop does not read");
            session.setup.lastPage = page;
            session.shop.codeProfile = "irc";
            sheet = std::make_unique<CMainSheet>(session, windowCalls);
            sheet->show();
            if (!QTest::qWaitForWindowExposed(sheet.get()))
                qFatal("the window is not shown");
        }
    };
    // Types text over the field's text and stays in it; no box may open meanwhile.
    static void typeAndStay(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QVERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

void PageFiguresTest::typingUpdatesTheFiguresWithoutLeavingTheField()
{
    Shop shop(kOpenPage);
    auto* page = shop.sheet->findChild<COpenPage*>("openPage");
    auto* rises = child<QLineEdit>(page, "rises");
    auto* rise = child<QLineEdit>(page, "riseHeight");
    auto* length = child<QLineEdit>(page, "materialLength");
    auto* totalRise = child<QLabel>(page, "totalRiseFigure");
    auto* message = child<QLabel>(page, "fieldMessage");
    // The example job: 12 rises of 7.375.
    QCOMPARE(totalRise->text(), QString("88.500 in"));
    const QString twelveRises = length->text();
    QVERIFY(!twelveRises.isEmpty());

    // 14 rises of 7.375 = 103.250 in, with the cursor still in Number of Rises.
    typeAndStay(rises, "14");
    QTRY_COMPARE(totalRise->text(), QString("103.250 in"));
    QVERIFY(rises->hasFocus());
    QCOMPARE(rises->text(), QString("14"));
    QVERIFY(length->text() != twelveRises);
    QVERIFY(!length->text().isEmpty());
    QCOMPARE(page->controller().job().rises, 14);

    // A rise that does not read: no box, the focus stays, the field's own message says
    // what does not read, and every figure goes.
    bool boxOpened = false;
    ModalScript watch([&](QWidget* modal) {
        boxOpened = true;
        modal->close();
    });
    typeAndStay(rise, "7 3/");
    QTRY_VERIFY(message->isVisible());
    QCOMPARE(message->text(), QString("Rise Height: type inches as 7.375 or 7 3/8."));
    QVERIFY(rise->hasFocus());
    QCOMPARE(rise->text(), QString("7 3/"));
    QCOMPARE(length->text(), QString());
    QCOMPARE(totalRise->text(), QString("\u2014"));
    // Typed on to a rise that reads: 14 x 7 3/4 = 108.500 in, the message gone.
    QTest::keyClicks(rise, "4");
    QTRY_COMPARE(totalRise->text(), QString("108.500 in"));
    QVERIFY(!message->isVisible());
    QVERIFY(!length->text().isEmpty());
    QVERIFY(rise->hasFocus());
    QCOMPARE(rise->text(), QString("7 3/4"));

    // Number of Rises emptied (reads as 0, no stringer): nothing of the last one stays.
    auto* checkLine = shop.sheet->findChild<QLabel*>("checkStatus");
    QVERIFY(!checkLine->text().isEmpty());
    rises->setFocus();
    rises->selectAll();
    QTest::keyClick(rises, Qt::Key_Delete);
    QTRY_COMPARE(length->text(), QString());
    QCOMPARE(totalRise->text(), QString("\u2014"));
    QCOMPARE(checkLine->text(), QString());
    QVERIFY(rises->hasFocus());
    QVERIFY(!boxOpened);
}

void PageFiguresTest::theVerdictClearsWhileAFieldDoesNotRead()
{
    // On each page whose fields are filled again from the job, and on one that keeps them.
    for (int pageIndex : {kOpenPage, kMiterRisePage}) {
        Shop shop(pageIndex);
        QWidget* page = shop.sheet->pages()->widget(pageIndex);
        auto* rise = child<QLineEdit>(page, "riseHeight");
        auto* run = child<QLineEdit>(page, "roughCut");
        auto* verdict = child<QLabel>(page, "stairVerdict");
        auto* checkLine = shop.sheet->findChild<QLabel*>("checkStatus");
        QCOMPARE(verdict->text(), QString("Meets US residential"));
        QVERIFY(!checkLine->text().isEmpty());

        typeAndStay(rise, "abc");
        QTRY_COMPARE(verdict->text(), QString());
        QCOMPARE(checkLine->text(), QString());
        // Leaving the field says it in a box too; the verdict stays away.
        ModalScript answer([](QWidget* modal) { modal->close(); });
        run->setFocus();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(verdict->text(), QString());

        typeAndStay(rise, "7.5");
        QTRY_COMPARE(verdict->text(), QString("Meets US residential"));
        QVERIFY(!checkLine->text().isEmpty());
    }
}

void PageFiguresTest::useEntersTheCalculatorsStairExactly()
{
    // The Miter Rise page fills its fields again from the job after every change: what
    // the calculator enters must read back as the same value there.
    Shop shop(kMiterRisePage);
    auto* page = shop.sheet->findChild<CMiterRisePage*>("miterRisePage");
    bool answered = false;
    ModalScript script([&](QWidget* modal) {
        auto* dialog = qobject_cast<StairCalculatorDlg*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        child<QLineEdit>(dialog, "totalRise")->setText("105 1/2");
        QTest::mouseClick(child<QPushButton>(dialog, "calculateButton"), Qt::LeftButton);
        auto* table = child<QTableWidget>(dialog, "candidates");
        QVERIFY(table->rowCount() > 0);
        // 105 1/2 in under IRC's 7 3/4 in riser: 14 rises of 211/28 in.
        QCOMPARE(table->item(0, 1)->text(), QString("14"));
        QCOMPARE(table->item(0, 2)->text(), QString("7.536"));
        // Every verdict in its column whole.
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString verdict = table->item(row, 9)->text();
            QVERIFY2(table->columnWidth(9) >= table->fontMetrics().horizontalAdvance(verdict), qPrintable(verdict));
        }
        answered = true;
        QTest::mouseClick(child<QPushButton>(dialog, "useButton"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(page, "stairCalculatorButton"), Qt::LeftButton);
    QTRY_VERIFY(answered);

    auto* rise = child<QLineEdit>(page, "riseHeight");
    auto* totalRise = child<QLabel>(page, "totalRiseFigure");
    QCOMPARE(child<QLineEdit>(page, "rises")->text(), QString("14"));
    QCOMPARE(rise->text(), QString("7 15/28"));
    QCOMPARE(totalRise->text(), QString("105.500 in"));
    // Left and entered again: the field shows the same rise, the total stays as typed.
    rise->setFocus();
    child<QLineEdit>(page, "roughCut")->setFocus();
    shop.sheet->pages()->setCurrentIndex(kOpenPage);
    shop.sheet->pages()->setCurrentIndex(kMiterRisePage);
    QCOMPARE(rise->text(), QString("7 15/28"));
    QCOMPARE(totalRise->text(), QString("105.500 in"));
}

void PageFiguresTest::aLengthThePinsHoldSaysSo()
{
    // Pins every 24 in with 1.5 in of clearance: 13 rises of 7.0 to 7.4 on the Open page
    // all end 1.5 in above the same pin, at 173.500; 7.6 ends above it by more.
    Shop shop(kOpenPage);
    auto* page = shop.sheet->findChild<COpenPage*>("openPage");
    auto* rises = child<QLineEdit>(page, "rises");
    auto* rise = child<QLineEdit>(page, "riseHeight");
    auto* length = child<QLineEdit>(page, "materialLength");
    auto* note = child<QLabel>(page, "lengthNote");
    typeAndStay(rises, "13");
    typeAndStay(rise, "7");
    QTRY_COMPARE(length->text(), QString("173.500"));
    QVERIFY(!note->isVisible());
    typeAndStay(rise, "7.2");
    QTRY_COMPARE(page->controller().job().riseHeight, 7.2f);
    QCOMPARE(length->text(), QString("173.500"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains("fixture pin"), qPrintable(note->text()));
    typeAndStay(rise, "7.6");
    QTRY_COMPARE(length->text(), QString("174.590"));
    QVERIFY(!note->isVisible());
}

} // namespace torvelix

QTEST_MAIN(torvelix::PageFiguresTest)
#include "PageFiguresTest.moc"
