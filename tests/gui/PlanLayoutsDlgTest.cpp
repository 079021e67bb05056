/*
 * Works the layout planning dialog on the example shop, first on its own and then as the batch
 * page opens it, and checks both what it shows and the file it writes. Each test fills a temporary
 * directory and a session, reads a job file into a store or a page, and then drives the dialog
 * through widgets found by object name. The written plan is checked from the far side, by reading
 * it back into a fresh store or through the page that has opened it. The last test gives the
 * planner a stringer it must refuse and expects no file.
 */
#include "CBatchPage.h"
#include "batch/WindowCalls.h"
#include "PlanLayoutsDlg.h"
#include "shared/PageSession.h"
#include "pages/BatchPageController.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class PlanLayoutsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void showsThePlanAndWritesThePlannedFile();
    void theBatchPageOpensThePlannedFile();
    void aRefusedPlanCannotBeWritten();
};

namespace {

// Puts the job file in the temporary directory, which is also where the planned file is expected.
// copy_file throws when the target already exists, so call this once for a directory.
void copyExampleJob(const TempDir& dir)
{
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/jobs.csv", dir / "jobs.csv");
}

} // namespace

void PlanLayoutsDlgTest::showsThePlanAndWritesThePlannedFile()
{
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    copyExampleJob(dir);
    BatchStore store;
    QCOMPARE(ReadJobFile(dir / "jobs.csv", store).result, 1);

    PlanLayoutsDlg dialog(session, store, 0);
    // Worked out by hand: the box pairs (96.684 and 34.313 + 1 in) share two 12 ft boards;
    // the miter-rise pair and RH (125.5 + 46.183) share two 16s.
    auto* table = test::child<QTableWidget>(&dialog, "planTable");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    // A 12 ft board is 144 in, and 96.684 + 34.313 + 1 = 131.997 in fits on it.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2 x 12 ft"));
    // 96.684 in is 8 ft (96 in) and 0.684 in, which to the nearest sixteenth is 11/16 (0.6875).
    QVERIFY(table->item(0, 5)->text().contains(QStringLiteral("MAPLE-12-BSMT PAIR 8\u2032 0 11/16\u2033")));
    // 125.5 + 46.183 = 171.683 in is more than the 144 in of a 12 ft board but within the 192 in
    // of a 16.
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("2 x 16 ft"));
    auto* totals = test::child<QTableWidget>(&dialog, "planTotals");
    QCOMPARE(totals->rowCount(), 2);
    QCOMPARE(totals->item(0, 1)->text(), QStringLiteral("12 ft"));
    QCOMPARE(totals->item(0, 2)->text(), QStringLiteral("2"));
    const QString summary = test::child<QLabel>(&dialog, "planSummary")->text();
    // Two 12s and two 16s: 24 + 32 = 56 ft.
    QVERIFY2(summary.contains(QStringLiteral("4 boards, 56 ft of board")), qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("(the best plan)")));

    auto* write = test::child<QPushButton>(&dialog, "writePlanButton");
    QVERIFY(write->isEnabled());
    write->click();
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(dialog.written(), dir / "jobs_Planned.csv");
    // A second store, so that the values compared below can only have come from the written file.
    BatchStore back;
    QCOMPARE(ReadJobFile(dir / "jobs_Planned.csv", back).result, 1);
    QCOMPARE(back.layout(0).size(), static_cast<size_t>(2));
    QCOMPARE(back.layout(0)[0].boardLength, 12.0f);
    QCOMPARE(back.layout(1)[1].job, std::string("CEDAR-4-LOFT"));
    QCOMPARE(back.layout(1)[1].boardLength, 16.0f);
}

void PlanLayoutsDlgTest::theBatchPageOpensThePlannedFile()
{
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    copyExampleJob(dir);
    WindowCalls windowCalls;
    CBatchPage page(session, windowCalls);
    page.activatePage();
    QCOMPARE(page.controller().openFile(dir / "jobs.csv"), 1);
    bool shown = false;
    // The click on the page's button returns only when the dialog has closed, so the script that
    // answers it has to be in place first.
    test::ModalScript script([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<PlanLayoutsDlg*>(modal)) {
            shown = true;
            test::child<QPushButton>(dialog, "writePlanButton")->click();
        }
    });
    test::child<QPushButton>(&page, "planLayoutsButton")->click();
    QVERIFY(shown);
    // The page has moved on from jobs.csv to the planned file without being told to open it.
    QCOMPARE(page.controller().pathText(), (dir / "jobs_Planned.csv").string());
    QCOMPARE(page.controller().batch().store.layout(0).front().boardLength, 12.0f);
}

void PlanLayoutsDlgTest::aRefusedPlanCannotBeWritten()
{
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    // The row reads as a valid job; it is the plan that refuses its 230.000 in.
    dir.write("long.csv", "LONG-1,1,EAST,0,16.000,LH,7.375,10.250,8,POINTS,CSFWN,0.000,0.000,230.000,0.000,0.000,1,"
                          "C,L,S,X,*,*,*\n");
    BatchStore store;
    QCOMPARE(ReadJobFile(dir / "long.csv", store).result, 1);
    PlanLayoutsDlg dialog(session, store, 0);
    QVERIFY(!test::child<QPushButton>(&dialog, "writePlanButton")->isEnabled());
    const QString problems = test::child<QLabel>(&dialog, "planProblems")->text();
    // The message counts layouts and stringers from 1, while the store's layout() is indexed from
    // 0.
    QVERIFY2(problems.contains(QStringLiteral("Layout 1, stringer 1 (LONG-1): 230.000 in")), qPrintable(problems));
    QVERIFY(!std::filesystem::exists(dir / "long_Planned.csv"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::PlanLayoutsDlgTest)
#include "PlanLayoutsDlgTest.moc"
