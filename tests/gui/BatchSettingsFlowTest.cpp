// The Batch Process page's Run of a layout of one stringer longer than the table: the
// offer in board terms, setting 1, the line that says how to slide the board, the Run
// button naming setting 2, setting 2, and the layout Finished only then.

#include "CBatchPage.h"
#include "CMainSheet.h"
#include "shared/PageSession.h"
#include "batch/WindowCalls.h"
#include "batch/StringerLengths.h"
#include "pages/BatchPageController.h"
#include "pages/StairPageController.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace torvelix {

using test::child;
using test::chooseFile;
using test::ModalScript;
using test::TempDir;

class BatchSettingsFlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aLongLayoutIsCutInTwoSettingsInTurn();
};

namespace {

// A miter rise stringer of 18 rises: some 236 in of board on the example shop's table,
// which holds 190 in above its fixtures.
const char* const kJob = "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom Cut,Top "
                         "Cut Length,Bottom Cut Length,Stringer Length,Top Allowance,Bottom Allowance,Run Flag,"
                         "Customer,Lot,SubDiv,Location,Additional Space,Notes 1,Notes 2\n"
                         "LONG,1,R,1,20,LH,7.375,10.25,18,REG,STD,*,*,*,*,*,1,SMITH,A-1,S,X,*,*,*\n";

std::string firstLine(const std::filesystem::path& file)
{
    const std::string text = TempDir::ReadWhole(file);
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

void BatchSettingsFlowTest::aLongLayoutIsCutInTwoSettingsInTurn()
{
    TempDir dir;
    PageSession session;
    QVERIFY(test::ReadExampleShop(dir, session));
    dir.write("job.csv", kJob);
    QVERIFY(WriteLengthsFile(session, dir / "job.csv").written);
    WindowCalls windowCalls; // outlives the sheet
    CMainSheet sheet(session, windowCalls);
    sheet.resize(1024, 740);
    sheet.show();
    sheet.pages()->setCurrentIndex(kBatchPage);
    auto* batch = child<CBatchPage>(&sheet, "batchPage");
    auto* run = child<QPushButton>(batch, "runButton");
    auto* next = child<QLabel>(batch, "settingsNext");
    auto* list = child<QListWidget>(batch, "stringerList");
    {
        ModalScript script([&](QWidget* modal) {
            if (!chooseFile(modal, dir / "job_Lengths.csv"))
                modal->close();
        });
        child<QPushButton>(batch, "browseButton")->click();
    }
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    batch->controller().fixtureChanged(0);
    QCOMPARE(run->text(), QString("Run"));
    QVERIFY(next->isHidden());
    // Under the preview: the board the stringer needs, and the offer.
    const QString checkLine = child<QLabel>(&sheet, "checkStatus")->text();
    QVERIFY2(checkLine.contains("This stringer needs ") && checkLine.contains("It can be cut in two settings."),
             qPrintable(checkLine));

    // Run: every message box's text collected and answered with answer (Yes or No), the
    // save dialog with the program.
    const std::filesystem::path program = dir / "stringer.tap";
    auto press = [&](QMessageBox::StandardButton answer) {
        QStringList boxes;
        ModalScript script([&](QWidget* modal) {
            if (chooseFile(modal, program))
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                QAbstractButton* button = box->button(answer);
                (button ? button : box->button(QMessageBox::Ok))->click();
            } else {
                modal->close();
            }
        });
        run->click();
        sheet.showNormal(); // the example shop minimises the window after a Run
        return boxes;
    };

    // No to the offer, No to writing the one-setting program with its errors: nothing.
    QStringList boxes = press(QMessageBox::No);
    QVERIFY2(!boxes.isEmpty() && boxes[0].startsWith("Layout 1, stringer 1 (LONG): this stringer needs "),
             qPrintable(boxes.join("|")));
    QVERIFY(boxes[0].contains("in of board; the table holds 190.000 in above the fixture.\nCut it in two settings"));
    QVERIFY(!std::filesystem::exists(program));
    QCOMPARE(run->text(), QString("Run"));

    // Yes: setting 1, the layout still to run; the page says what comes next.
    boxes = press(QMessageBox::Yes);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(firstLine(program).rfind("[Setting 1 of 2. Then: Slide the board ", 0) == 0, firstLine(program).c_str());
    QCOMPARE(run->text(), QString("Run Setting 2"));
    QVERIFY(!next->isHidden());
    QVERIFY2(next->text().startsWith("Setting 2 of 2 of layout 1: slide the board "), qPrintable(next->text()));
    const QString status = sheet.statusBar()->currentMessage();
    QVERIFY2(status.startsWith(QString::fromUtf8("Wrote stringer.tap \xE2\x80\x94 layout 1, setting 1 of 2, 1 board")),
             qPrintable(status));
    QVERIFY(status.contains("Next: Slide the board "));
    QCOMPARE(list->item(0)->foreground().color(), QColor(255, 0, 0)); // Run
    QCOMPARE(child<QLineEdit>(batch, "layoutsRemaining")->text(), QString("1"));

    // The next Run: setting 2, no question; the layout Finished.
    boxes = press(QMessageBox::No);
    QCOMPARE(boxes, QStringList());
    QVERIFY2(firstLine(program).rfind("[Setting 2 of 2: Slide the board ", 0) == 0, firstLine(program).c_str());
    QCOMPARE(run->text(), QString("Run"));
    QVERIFY(next->isHidden());
    QCOMPARE(list->item(0)->foreground().color(), QColor(0, 0, 255)); // Finished
    QCOMPARE(child<QLineEdit>(batch, "layoutsRemaining")->text(), QString("0"));
    QVERIFY(dir.read("job_Lengths.csv").find(",2,SMITH,A-1,") != std::string::npos);
}

} // namespace torvelix

QTEST_MAIN(torvelix::BatchSettingsFlowTest)
#include "BatchSettingsFlowTest.moc"
