// The window never tells the operator what is not so: a batch layout that would cut
// nothing or cut its stringers over each other writes nothing and says why; looking at,
// editing and running batch layouts leaves the pages' own jobs as they were; the check's
// findings are listed in full; a stringer too long for the table is said in board terms.

#include "CBatchPage.h"
#include "batch/WindowCalls.h"
#include "FindingsDialog.h"
#include "CMainSheet.h"
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "SheetPage.h"
#include "shared/PageSession.h"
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
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace torvelix {

using test::child;
using test::chooseFile;
using test::ModalScript;
using test::TempDir;

class BatchRunsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aSecondRunOfAFinishedLayoutWritesNothing();
    void aShortStringerLengthIsRefusedWithItsRecordNamed();
    void batchBrowsingAndEditLeaveThePagesOwnJobs();
    void theFindingsListShowsAWarning();
    void theTooLongMessageBeginsWithTheBoard();
    void aLongListOfWarningsKeepsTheWindowsWidth();
};

namespace {

const std::filesystem::path kExampleJobs = TORVELIX_EXAMPLES_DIR "/shop/jobs.csv";

// The example shop in a folder of its own, its job file beside it, in the main window.
struct ExampleWindow {
    TempDir dir;
    PageSession session;
    WindowCalls windowCalls; // outlives the sheet
    std::unique_ptr<CMainSheet> sheet;

    explicit ExampleWindow(const std::string& jobs = TempDir::ReadWhole(kExampleJobs))
    {
        if (!test::ReadExampleShop(dir, session))
            qFatal("the example shop does not read");
        dir.write("jobs.csv", jobs);
        sheet = std::make_unique<CMainSheet>(session, windowCalls);
        sheet->resize(1024, 740);
        sheet->show();
        sheet->activateWindow();
        if (!QTest::qWaitForWindowActive(sheet.get()))
            qFatal("no window");
    }
    // F8 in the window, as the operator presses it once the window has the focus again
    // (after a message box or the findings list closed).
    void pressF8()
    {
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
        QTest::keyClick(sheet.get(), Qt::Key_F8);
    }
    void showPage(int index) { sheet->pages()->setCurrentIndex(index); }
    CBatchPage* batch() { return child<CBatchPage>(sheet.get(), "batchPage"); }
    QListWidget* list() { return child<QListWidget>(batch(), "stringerList"); }
    QString checkLine() { return child<QLabel>(sheet.get(), "checkStatus")->text(); }
    QString status() { return sheet->statusBar()->currentMessage(); }
    QString field(const char* page, const char* name)
    {
        return child<QLineEdit>(child<QWidget>(sheet.get(), page), name)->text();
    }
    void clickLine(int row)
    {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    // Browse on the batch page for the job file.
    void browse()
    {
        showPage(kBatchPage);
        ModalScript script([&](QWidget* modal) {
            if (!chooseFile(modal, dir / "jobs.csv"))
                modal->close();
        });
        child<QPushButton>(batch(), "browseButton")->click();
    }
    // Run on the batch page: the save dialog answered with program, every message box's
    // text collected and answered OK (No to a question).
    QStringList run(const std::filesystem::path& program, bool* saveDialogShown = nullptr)
    {
        QStringList boxes;
        ModalScript script([&](QWidget* modal) {
            if (chooseFile(modal, program)) {
                if (saveDialogShown)
                    *saveDialogShown = true;
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                QAbstractButton* no = box->button(QMessageBox::No);
                (no ? no : box->button(QMessageBox::Ok))->click();
            } else {
                modal->close();
            }
        });
        child<QPushButton>(batch(), "runButton")->click();
        sheet->showNormal(); // the example shop minimises the window after a Run
        return boxes;
    }
};

} // namespace

void BatchRunsTest::aSecondRunOfAFinishedLayoutWritesNothing()
{
    ExampleWindow window;
    window.browse();
    // Nothing selected: no check stands under the empty preview.
    QCOMPARE(window.checkLine(), QString());
    // Layout 2 (lines 2 and 3) previewed: the check of the program its Run would write.
    window.clickLine(2);
    QVERIFY2(window.checkLine().startsWith(QString::fromUtf8("Check: OK \xE2\x80\x94 ")), qPrintable(window.checkLine()));

    const std::filesystem::path program = window.dir / "stringer.tap";
    QCOMPARE(window.run(program), QStringList());
    QVERIFY2(window.status().startsWith("Wrote stringer.tap \u2014 layout 2, 2 stringers, 3 boards, check OK"),
             qPrintable(window.status()));
    const std::string written = TempDir::ReadWhole(program);
    const std::string saved = window.dir.read("jobs.csv");
    QVERIFY(written.find("G4") != std::string::npos && written.size() > 1000);

    // Again: every stringer of layout 2 is Finished now.
    const QString finished = QString::fromUtf8(
        "Layout 2: every stringer is Finished \xE2\x80\x94 clear their marks to cut them again.");
    bool saveDialogShown = false;
    QCOMPARE(window.run(program, &saveDialogShown), QStringList{finished});
    QVERIFY(!saveDialogShown);
    QCOMPARE(TempDir::ReadWhole(program), written);
    QCOMPARE(window.dir.read("jobs.csv"), saved);
    QCOMPARE(window.status(), "Nothing written: " + finished);
    // The finished layout previewed again shows why it makes no program, and no check.
    window.clickLine(0);
    window.clickLine(2);
    QCOMPARE(window.checkLine(), finished);
}

void BatchRunsTest::aShortStringerLengthIsRefusedWithItsRecordNamed()
{
    // MAPLE-12-MAIN (layout 1, record 2) needs 34.313 in as this shop computes it: with
    // no length (0.000), or one from before the settings changed (30.000), the next
    // stringer would be placed over it.
    for (const char* recorded : {"0.000", "30.000"}) {
        std::string jobs = TempDir::ReadWhole(kExampleJobs);
        jobs.replace(jobs.find(",34.313,"), 8, std::string(",") + recorded + ",");
        ExampleWindow window(jobs);
        window.browse();
        window.clickLine(0);
        const QString refusal = QString("Layout 1, stringer 2 (MAPLE-12-MAIN): its Stringer Length is %1 in, "
                                        "but this shop computes 34.313 in for it")
                                    .arg(recorded);
        // Marked in the list and said under the preview before any Run.
        QVERIFY2(window.list()->item(1)->text().endsWith("SHORT LENGTH"), qPrintable(window.list()->item(1)->text()));
        QVERIFY(!window.list()->item(0)->text().contains("SHORT LENGTH"));
        QVERIFY(window.list()->item(1)->toolTip().startsWith(refusal));
        QCOMPARE(window.checkLine(), QString::fromUtf8("Layout 1, stringer 2 (MAPLE-12-MAIN): Stringer Length %1 in, "
                                                       "this shop computes 34.313 in \xE2\x80\x94 create the lengths "
                                                       "again.")
                                         .arg(recorded));

        bool saveDialogShown = false;
        const QStringList boxes = window.run(window.dir / "stringer.tap", &saveDialogShown);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(refusal), qPrintable(boxes[0]));
        QVERIFY(boxes[0].contains("Create the lengths again"));
        QVERIFY(!saveDialogShown);
        QVERIFY(!std::filesystem::exists(window.dir / "stringer.tap"));
        QVERIFY(!std::filesystem::exists(window.dir / "jobs.tap"));
        QCOMPARE(window.dir.read("jobs.csv"), jobs); // still to run, nothing saved
        QVERIFY(window.status().startsWith("Nothing written: " + refusal));
    }
}

void BatchRunsTest::batchBrowsingAndEditLeaveThePagesOwnJobs()
{
    ExampleWindow window;
    // The operator's own Miter Rise job, its stringer shifted once along the fixture.
    window.showPage(kMiterRisePage);
    auto* miter = child<QWidget>(window.sheet.get(), "miterRisePage");
    child<QPushButton>(miter, "shiftStringerButton")->click();
    struct Shown {
        QString check, shift, length;
        std::vector<float> y;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] {
        return Shown{window.checkLine(), window.field("miterRisePage", "shiftDistance"),
                     window.field("miterRisePage", "materialLength"), window.session.pages.miterFixtureY};
    };
    const Shown own = shown();
    QVERIFY(!own.length.isEmpty());
    QVERIFY(own.y != window.session.pages.boxFixtureY); // shifted off the fixture's own Y
    window.showPage(kBoxPage);
    const QString ownBox = window.checkLine();
    const QString ownBoxLength = window.field("boxPage", "materialLength");

    // Browsing every line of both layouts (box and miter rise records), then back.
    window.browse();
    for (int row = 0; row < window.list()->count(); ++row)
        window.clickLine(row);
    window.showPage(kMiterRisePage);
    QVERIFY(shown() == own);
    window.showPage(kBoxPage);
    QCOMPARE(window.checkLine(), ownBox);
    QCOMPARE(window.field("boxPage", "materialLength"), ownBoxLength);

    // Edit sends CEDAR-4-MAIN (line 3) to the Miter Rise page with its own figures: its
    // length as the file gives it, and as the distance to shift, nothing of the own job.
    window.showPage(kBatchPage);
    window.clickLine(2);
    child<QPushButton>(window.batch(), "editButton")->click();
    QTRY_COMPARE(window.sheet->pages()->currentIndex(), int(kMiterRisePage));
    QCOMPARE(window.field("miterRisePage", "materialLength"), QString("125.500"));
    QCOMPARE(window.field("miterRisePage", "shiftDistance"), QString("125.500"));
    child<QPushButton>(miter, "returnStringerButton")->click();
    QTRY_COMPARE(window.sheet->pages()->currentIndex(), int(kBatchPage));
    window.showPage(kMiterRisePage);
    const Shown back = shown();
    QCOMPARE(back.check, own.check);
    QCOMPARE(back.shift, own.shift);
    QCOMPARE(back.length, own.length);
    QVERIFY(back.y == own.y);
}

void BatchRunsTest::theFindingsListShowsAWarning()
{
    ExampleWindow window;
    window.showPage(kBoxPage);
    // The example Box job's program sets no feed rate before its first feed move.
    QVERIFY2(window.checkLine().contains(", 1 warning"), qPrintable(window.checkLine()));
    QTest::mouseClick(child<QLabel>(window.sheet.get(), "checkStatus"), Qt::LeftButton);
    auto* dialog = window.sheet->findChild<FindingsDialog*>("findingsDialog");
    QVERIFY(dialog && dialog->isVisible());
    QTreeWidget* list = dialog->list();
    QCOMPARE(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* warning = list->topLevelItem(0);
    QCOMPARE(warning->text(0), QString("warning"));
    QVERIFY(warning->text(1).toInt() > 0);
    QVERIFY2(warning->text(4).startsWith("A feed move before any feed rate"), qPrintable(warning->text(4)));
    QVERIFY(!warning->text(5).isEmpty());
    dialog->close();
    QTRY_VERIFY(!window.sheet->findChild<FindingsDialog*>("findingsDialog"));
    // F8 opens it as well.
    window.pressF8();
    QTRY_VERIFY(window.sheet->findChild<FindingsDialog*>("findingsDialog"));
    window.sheet->findChild<FindingsDialog*>("findingsDialog")->close();

    // A Run names the warning where it says what it wrote.
    const std::filesystem::path program = window.dir / "stringer.tap";
    {
        ModalScript script([&](QWidget* modal) {
            if (!chooseFile(modal, program))
                modal->close();
        });
        child<QPushButton>(child<QWidget>(window.sheet.get(), "boxPage"), "runButton")->click();
    }
    window.sheet->showNormal();
    QVERIFY(std::filesystem::exists(program));
    QCOMPARE(child<QLabel>(window.sheet.get(), "runWarnings")->text(),
             QString("1 warning: a feed move before any feed rate"));
}

void BatchRunsTest::theTooLongMessageBeginsWithTheBoard()
{
    ExampleWindow window;
    window.showPage(kOpenPage);
    auto* page = child<QWidget>(window.sheet.get(), "openPage");
    auto* rises = child<QLineEdit>(page, "rises");
    rises->setFocus();
    rises->selectAll();
    QTest::keyClicks(rises, "30");
    child<QLineEdit>(page, "riseHeight")->setFocus();
    const QString length = window.field("openPage", "materialLength");
    QVERIFY(length.toDouble() > 190.0);

    QString question;
    {
        ModalScript script([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            } else {
                modal->close();
            }
        });
        child<QPushButton>(page, "runButton")->click();
    }
    // The table of the example shop runs to Y 192.000; the fixture starts the board at Y
    // 2.000, so 190.000 in of it lie on the table.
    const QString first = question.section("\n\n", 0, 0);
    QVERIFY2(QRegularExpression("^The program check found \\d+ errors\\. ").match(first).hasMatch(), qPrintable(first));
    QVERIFY2(first.endsWith(". This stringer needs " + length
                            + " in of board; the table holds 190.000 in above the fixture (Y 2.000 to 192.000)."),
             qPrintable(first));
    // Then the lines, each telling the program's word from the table position.
    const QString lines = question.section("\n\n", 1, 1);
    QVERIFY2(QRegularExpression("^line \\d+, Z head: .* \u2014 program Y (\\d+\\.\\d{3}), on the table (\\d+\\.\\d{3})\n")
                 .match(lines)
                 .hasMatch(),
             qPrintable(lines));
    QVERIFY(!std::filesystem::exists(window.dir / "stringer.tap"));
    QVERIFY2(window.status().startsWith("Nothing written: the program check found "), qPrintable(window.status()));

    // Choosing another error in the findings list moves the preview's marker to its move.
    auto* pane = child<CPreviewWnd>(window.sheet.get(), "previewPane");
    pane->canvas()->repaint();
    const std::optional<QPoint> firstMarker = pane->canvas()->markerPoint();
    QVERIFY(firstMarker);
    window.pressF8();
    auto* dialog = window.sheet->findChild<FindingsDialog*>("findingsDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->list()->topLevelItemCount() > 10);
    // The work offset of the fixture (its Y 2.000) parts the program's word from the table.
    const QRegularExpressionMatch position =
        QRegularExpression("^program Y (\\d+\\.\\d{3}), on the table (\\d+\\.\\d{3})$")
            .match(dialog->list()->topLevelItem(0)->text(3));
    QVERIFY2(position.hasMatch(), qPrintable(dialog->list()->topLevelItem(0)->text(3)));
    QVERIFY(std::abs(position.captured(2).toDouble() - position.captured(1).toDouble() - 2.0) < 0.0005);
    QTreeWidgetItem* far = dialog->list()->topLevelItem(dialog->list()->topLevelItemCount() - 1);
    dialog->list()->setCurrentItem(far);
    pane->canvas()->repaint();
    QVERIFY(pane->canvas()->markerPoint());
    QVERIFY(*pane->canvas()->markerPoint() != *firstMarker);
}

void BatchRunsTest::aLongListOfWarningsKeepsTheWindowsWidth()
{
    ExampleWindow window;
    window.showPage(kBatchPage);
    const int width = window.sheet->width();
    QString warnings = "40 warnings:";
    for (int i = 1; i <= 40; ++i)
        warnings += QString(" layout 1, stringer %1: a feed move before any feed rate;").arg(i);
    emit window.batch()->statusChanged("Wrote stringer.tap - layout 1, 40 boards, check OK\t" + warnings);
    QApplication::processEvents();
    auto* label = child<QLabel>(window.sheet.get(), "runWarnings");
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(window.sheet->width(), width);
    QVERIFY(window.sheet->width() <= 1024);
    // What the line cannot hold is in the tool tip, whole.
    QVERIFY(label->text().size() < warnings.size());
    QCOMPARE(label->toolTip(), warnings);
}

} // namespace torvelix

QTEST_MAIN(torvelix::BatchRunsTest)
#include "BatchRunsTest.moc"
