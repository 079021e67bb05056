#include "CBatchPage.h"
#include "batch/WindowCalls.h"
#include "BoxPage.h"
#include "CInfoDlg.h"
#include "LabelPrinting.h"
#include "CMainSheet.h"
#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "pages/BatchPageController.h"
#include "job/StairJob.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class BatchPageTest : public QObject {
    Q_OBJECT

private slots:
    void aJobFileIsListedLineByLine();
    void aFileWithoutLengthsOffersTheLengthsFile();
    void selectingAndClickingChecks();
    void editAndReturnStringerComeBackToTheLine();
    void infoShowsTheWholeRecord();
    void theBoxPageKeepsItsOwnJob();
    void labelsWithoutAPrinterAreSaidAndSavedAsPdf();
};

namespace {

// Two layouts: a Run and a Skip box stringer, then a Finished (flag 5) miter-rise
// stringer with a long job name and a Run box stringer.
const char* const kJobFile =
    "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps,Top Cut,Bottom Cut,Top Cut Length,"
    "Bottom Cut Length,Stringer Length,Top Allowance,Bottom Allowance,Run Flag,Customer,Lot,SubDiv,Location,"
    "Additional Space,Notes 1,Notes 2\r\n"
    "A1,1,R1,0,12,PAIR,7.5,10,14,POINTS,CSFWN,*,*,150.5,*,*,1,SMITH,A-17,OAKS,LOT 4,*,N1,N2\r\n"
    "A2,1,R1,0,12,LH,7.25,10.25,13,FLUSH,STD/OPEN,*,1.5,140,*,*,0,SMITH,A-17,OAKS,LOT 4,*,*,*\r\n"
    "HILLCREST MANOR EAST,2,R2,1,10,RH,7.4,10.5,12,REG,BN,3.5,*,120,0.5,0.25,5,JONES,B-2,HILL,LOT 9,0.5,*,*\r\n"
    "B2,2,R2,0,8,PAIR,7,11,10,WINDER,NONE,*,*,110,*,*,1,JONES,B-2,HILL,LOT 9,*,*,*\r\n";

const QColor kGrey(127, 127, 127);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

void openShop(const TempDir& dir, PageSession& session)
{
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = kBatchPage;
}

using test::ModalScript;
using test::child;
using test::chooseFile;

// Browse, with the open dialog answered with file; questions are answered with answer
// and every message box text is collected.
struct Browsed {
    QStringList filters;
    QStringList boxes;
};
Browsed browse(QWidget* page, const std::filesystem::path& file, QMessageBox::StandardButton answer)
{
    Browsed seen;
    ModalScript script([&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal))
            seen.filters = files->nameFilters();
        if (chooseFile(modal, file))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.boxes << box->text();
            QAbstractButton* button = box->button(answer);
            (button ? button : box->button(QMessageBox::Ok))->click();
        } else {
            modal->close();
        }
    });
    child<QPushButton>(page, "browseButton")->click();
    return seen;
}

// A page of its own, shown, with the job file read.
struct LoadedPage {
    TempDir dir;
    PageSession session;
    WindowCalls windowCalls; // outlives the page
    std::unique_ptr<CBatchPage> page;
    QListWidget* list = nullptr;

    LoadedPage()
    {
        openShop(dir, session);
        dir.write("jobs.csv", kJobFile);
        page = std::make_unique<CBatchPage>(session, windowCalls);
        page->show();
        page->activatePage();
        browse(page.get(), dir / "jobs.csv", QMessageBox::Ok);
        list = child<QListWidget>(page.get(), "stringerList");
    }
};

// Where a click lands on the check box of row.
QPoint checkBoxOf(QListWidget* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

void clickLine(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

void BatchPageTest::aJobFileIsListedLineByLine()
{
    LoadedPage loaded;
    CBatchPage& page = *loaded.page;
    QListWidget* list = loaded.list;

    // "%3s %-*s %5s %4s %2s %5s %5s %6s %13s %8.2f": every job name whole, the length, then the
    // code column, every stair here meeting the shop's default profile (US residential).
    const QStringList expected{
        "001 A1                   12.00 PAIR 14  7.50 10.00 POINTS         CSFWN   150.50  meets",
        "001 A2                   12.00   LH 13  7.25 10.25  FLUSH      STD/OPEN   140.00  meets",
        "002 HILLCREST MANOR EAST 10.00   RH 12  7.40 10.50    REG            BN   120.00  meets",
        "002 B2                    8.00 PAIR 10  7.00 11.00 WINDER          NONE   110.00  meets",
    };
    const QColor colours[] = {kRed, kGrey, kBlue, kRed};
    QCOMPARE(list->count(), expected.size());
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        QCOMPARE(item->text(), expected[row]);
        QCOMPARE(item->foreground().color(), colours[row]);
        // Nothing is selected yet: no layout's checks are shown.
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(item->flags().testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!item->flags().testFlag(Qt::ItemIsUserTristate));
    }
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(list->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    QCOMPARE(child<QLineEdit>(&page, "layoutsInList")->text(), QString("2"));
    QCOMPARE(child<QLineEdit>(&page, "layoutsRemaining")->text(), QString("2"));
    auto* path = child<QLineEdit>(&page, "pathEdit");
    QVERIFY(path->isReadOnly());
    QCOMPARE(path->text(), QString::fromStdString((loaded.dir / "jobs.csv").string()));

    auto* fixtures = child<QComboBox>(&page, "fixtureCombo");
    QCOMPARE(fixtures->count(), 3);
    QCOMPARE(fixtures->itemText(2), QString("BOTH SIDES"));
    QCOMPARE(fixtures->currentIndex(), loaded.session.pages.box.fixture);

    // Choosing a fixture position sets it on both stringer pages.
    const int other = (fixtures->currentIndex() + 1) % 3;
    fixtures->setCurrentIndex(other);
    emit fixtures->activated(other);
    QCOMPARE(loaded.session.pages.box.fixture, other);
    QCOMPARE(loaded.session.pages.miterRise.fixture, other);

    // The open dialog offers the job files first, then every file.
    loaded.dir.write("b.csv", kJobFile);
    const Browsed seen = browse(&page, loaded.dir / "b.csv", QMessageBox::Ok);
    QCOMPARE(seen.filters, (QStringList{"CSV files (*.csv)", "All files (*.*)"}));
    QCOMPARE(path->text(), QString::fromStdString((loaded.dir / "b.csv").string()));
    QCOMPARE(list->count(), 4);
}

void BatchPageTest::aFileWithoutLengthsOffersTheLengthsFile()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    // The first record's Stringer Length is "*": no length computed.
    dir.write("nolen.csv", "A1,1,R1,0,12,PAIR,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n"
                           "A2,1,R1,0,12,LH,7.25,10.25,13,FLUSH,STD,*,*,140,*,*,1,C,L,S,X,*,N,M\r\n");
    WindowCalls windowCalls;
    CBatchPage page(session, windowCalls);
    page.show();
    page.activatePage();

    const struct Case {
        QMessageBox::StandardButton answer;
        bool written;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const Case& c : cases) {
        const Browsed seen = browse(&page, dir / "nolen.csv", c.answer);
        const std::filesystem::path lengths = dir / "nolen_Lengths.csv";
        QStringList boxes{"This file does not contain stringer lengths.\nWould you like to calculate lengths now?"};
        if (c.written)
            boxes << QString::fromStdString(CFormat("Created %s.", lengths.string().c_str()));
        QCOMPARE(seen.boxes, boxes);
        QCOMPARE(std::filesystem::exists(lengths), c.written);
        // The lengths file just made is opened by itself: its path shown and its
        // stringers listed; without it the list stays empty. No progress is left on
        // the screen.
        const std::filesystem::path shown = c.written ? lengths : dir / "nolen.csv";
        QCOMPARE(child<QLineEdit>(&page, "pathEdit")->text(), QString::fromStdString(shown.string()));
        QCOMPARE(child<QListWidget>(&page, "stringerList")->count(), c.written ? 2 : 0);
        QCOMPARE(page.controller().batch().store.path, c.written ? lengths : std::filesystem::path(dir / "nolen.csv"));
        QCOMPARE(page.findChild<QProgressDialog*>(), nullptr);
    }
}

void BatchPageTest::selectingAndClickingChecks()
{
    {
        // Selecting a line shows its layout's Run Flags; the other layout stays unchecked.
        LoadedPage loaded;
        clickLine(loaded.list, 1);
        QCOMPARE(loaded.list->currentRow(), 1);
        QCOMPARE(loaded.page->controller().selectedLine(), 1);
        const Qt::CheckState checks[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(loaded.list->item(row)->checkState(), checks[row]);

        clickLine(loaded.list, 3);
        const Qt::CheckState other[] = {Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(loaded.list->item(row)->checkState(), other[row]);
    }

    // A click on a check box, with the answer to the question when one is asked.
    const struct Case {
        const char* what;
        int row;
        QMessageBox::StandardButton answer;
        bool asked;
        int flag;
        Qt::CheckState check;
        QColor colour;
        const char* remaining;
    } cases[] = {
        {"Run, No: stays Run", 0, QMessageBox::No, true, kRunFlagRun, Qt::Checked, kRed, "2"},
        {"Run, Yes: Skip", 0, QMessageBox::Yes, true, kRunFlagSkip, Qt::Unchecked, kGrey, "1"},
        {"Skip: Run without a question", 1, QMessageBox::No, false, kRunFlagRun, Qt::Checked, kRed, "2"},
        {"Finished, Yes: Run", 2, QMessageBox::Yes, true, kRunFlagRun, Qt::Checked, kRed, "2"},
        {"Finished, No: stays Finished", 2, QMessageBox::No, true, 5, Qt::PartiallyChecked, kBlue, "2"},
    };
    for (const Case& c : cases) {
        LoadedPage loaded;
        QListWidget* list = loaded.list;
        clickLine(list, c.row);
        QStringList questions;
        {
            ModalScript script([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    questions << box->text();
                    box->button(c.answer)->click();
                } else {
                    modal->close();
                }
            });
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, c.row));
        }
        QCOMPARE(questions, c.asked ? QStringList{"Do you want to clear this run flag?"} : QStringList{});
        const BatchRecord& record =
            loaded.page->controller().batch().store.layout(c.row / 2).at(static_cast<size_t>(c.row % 2));
        QVERIFY2(record.runFlag == c.flag, c.what);
        QVERIFY2(list->item(c.row)->checkState() == c.check, c.what);
        QVERIFY2(list->item(c.row)->foreground().color() == c.colour, c.what);
        QCOMPARE(list->currentRow(), c.row);
        QCOMPARE(child<QLineEdit>(loaded.page.get(), "layoutsRemaining")->text(), QString(c.remaining));
    }
}

void BatchPageTest::editAndReturnStringerComeBackToTheLine()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    dir.write("jobs.csv", kJobFile);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* batch = sheet.findChild<CBatchPage*>("batchPage");
    QVERIFY(batch);
    QCOMPARE(sheet.pages()->currentWidget(), batch);
    browse(batch, dir / "jobs.csv", QMessageBox::Ok);
    auto* list = child<QListWidget>(batch, "stringerList");
    clickLine(list, 3); // B2, a box pair of layout 2

    child<QPushButton>(batch, "editButton")->click();
    auto* box = sheet.findChild<CBoxPage*>("boxPage");
    QTRY_COMPARE(sheet.pages()->currentWidget(), box);
    auto* returnButton = child<QPushButton>(box, "returnStringerButton");
    QVERIFY(returnButton->isVisible());
    auto* rise = child<QLineEdit>(box, "riseHeight");
    QCOMPARE(rise->text(), QString("7.000"));
    QCOMPARE(child<QLineEdit>(box, "rises")->text(), QString("10"));

    // The file dialog has come and gone: the sheet takes the keyboard again.
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    rise->setFocus();
    rise->selectAll();
    QTest::keyClicks(rise, "7.25");
    child<QLineEdit>(box, "roughCut")->setFocus();
    QCOMPARE(box->controller().job().riseHeight, 7.25f);
    const QString length = child<QLineEdit>(box, "materialLength")->text();
    QTest::mouseClick(returnButton, Qt::LeftButton);

    // The sheet changes page once the button's own work is done.
    QTRY_COMPARE(sheet.pages()->currentWidget(), batch);
    QVERIFY(!returnButton->isVisible());
    const BatchRecord& record = batch->controller().batch().store.layout(1).at(1);
    QCOMPARE(record.rise, 7.25f);
    QCOMPARE(record.steps, 10);
    // The record keeps the length of the program the page's values give.
    QCOMPARE(QString::fromStdString(CFormat("%.3f", static_cast<double>(record.stringerLength))), length);
    // The page still shows that length once it has been left.
    QCOMPARE(child<QLineEdit>(box, "materialLength")->text(), length);
    QVERIFY(record.stringerLength != 110.0f);
    // The rebuilt list shows the new rise on the same, still selected line.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 3);
    QCOMPARE(list->item(3)->text(),
             QString("002 B2                    8.00 PAIR 10  7.25 11.00 WINDER          NONE ")
                 + QString::fromStdString(CFormat("%8.2f", static_cast<double>(record.stringerLength)))
                 + QString("  meets"));
    QCOMPARE(list->item(3)->checkState(), Qt::Checked);
    QCOMPARE(list->item(2)->checkState(), Qt::PartiallyChecked);
    QCOMPARE(session.setup.lastPage, int(kBatchPage));
}

void BatchPageTest::infoShowsTheWholeRecord()
{
    LoadedPage loaded;
    QStringList shown;
    int dialogs = 0;
    ModalScript script([&](QWidget* modal) {
        ++dialogs;
        if (auto* info = qobject_cast<CInfoDlg*>(modal)) {
            QCOMPARE(info->windowTitle(), QString("Stringer Information"));
            auto* lines = child<QListWidget>(info, "infoList");
            for (int row = 0; row < lines->count(); ++row)
                shown << lines->item(row)->text();
            child<QPushButton>(info, "okButton")->click();
        } else {
            modal->close();
        }
    });
    auto* info = child<QPushButton>(loaded.page.get(), "infoButton");

    // Without a selected line Info shows nothing.
    info->click();
    QCOMPARE(dialogs, 0);

    clickLine(loaded.list, 2);
    info->click();
    QCOMPARE(dialogs, 1);
    // Every field of the record, then its verdict under the shop's code profile.
    QCOMPARE(shown.size(), 25);
    QCOMPARE(shown.at(0), QString("Layout: 2"));
    QCOMPARE(shown.at(24), QString("Code: Meets US residential"));
    QCOMPARE(shown.at(1), QString("Job: HILLCREST MANOR EAST"));
    QCOMPARE(shown.at(3), QString("Cut Type: Miter Rise"));
    QCOMPARE(shown.at(10), QString("Bottom Cut: BN"));
    QCOMPARE(shown.at(16), QString("Run Flag: Finished"));
    // Every length with its unit: the board in feet, the rest in inches.
    QCOMPARE(shown.at(4), QString("Board Length: 10.000 ft"));
    QCOMPARE(shown.at(13), QString("Stringer Length: 120.000 in"));
    QCOMPARE(shown.at(21), QString("Additional Space: 0.500 in"));
    // The list shows the job's whole name, under a header that names each column.
    QVERIFY(loaded.list->item(2)->text().contains("HILLCREST MANOR EAST "));
    const QString header = child<QLabel>(loaded.page.get(), "stringerListHeader")->text();
    const QStringList headerLines = header.split('\n');
    QCOMPARE(headerLines.size(), 2);
    for (const char* name : {"Job", "Board", "Type", "Rise", "Run", "Top", "Bottom", "Length"})
        QVERIFY2(headerLines[0].contains(name), name);
    // The units stand under their columns: feet under Board, inches under Rise and Length.
    const QString line = loaded.list->item(2)->text();
    QCOMPARE(headerLines[1].mid(headerLines[0].indexOf("Board"), 5).trimmed(), QString("ft"));
    QCOMPARE(headerLines[1].mid(headerLines[0].indexOf("Length"), 6).trimmed(), QString("in"));
    QCOMPARE(headerLines[0].size(), line.size());
}

namespace {

// What makes the Box page's job the operator's: the values the page shows and saves.
QString jobText(const StairJob& job)
{
    return QString::fromStdString(CFormat("type %d rises %d rise %.3f run %.3f top %d bottom %d allowances %.3f %.3f",
                                          job.stringerType, job.rises, static_cast<double>(job.riseHeight),
                                          static_cast<double>(job.run), job.topCut, job.bottomCut,
                                          static_cast<double>(job.topAllowance),
                                          static_cast<double>(job.bottomAllowance)));
}

} // namespace

void BatchPageTest::theBoxPageKeepsItsOwnJob()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    dir.write("jobs.csv", kJobFile);
    // The operator's own box job: nothing like any record of the file.
    StairJob& box = session.pages.box;
    box.stringerType = 1;
    box.rises = 5;
    box.riseHeight = 6.5f;
    box.run = 12.25f;
    box.topCut = 2;
    box.bottomCut = 0;
    box.topAllowance = 0.75f;
    const QString own = jobText(box);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* batch = sheet.findChild<CBatchPage*>("batchPage");
    browse(batch, dir / "jobs.csv", QMessageBox::Ok);
    auto* list = child<QListWidget>(batch, "stringerList");

    // A batch run cuts layout 1's box records through the Box page, then gives it back.
    clickLine(list, 0);
    QCOMPARE(jobText(box), own); // drawing the layout borrowed the page too
    const std::filesystem::path program = dir / "layout1.tap";
    {
        ModalScript script([&](QWidget* modal) {
            if (chooseFile(modal, program))
                return;
            if (auto* messageBox = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* yes = messageBox->button(QMessageBox::Yes);
                (yes ? yes : messageBox->button(QMessageBox::Ok))->click();
            } else {
                modal->close();
            }
        });
        child<QPushButton>(batch, "runButton")->click();
    }
    QCOMPARE(jobText(box), own);
}

// With no printer and no label program, Print Labels says so; Save Labels as PDF
// writes one page per label with the record's texts (read back with pdftotext).
void BatchPageTest::labelsWithoutAPrinterAreSaidAndSavedAsPdf()
{
    LoadedPage loaded;
    PageSession& session = loaded.session;
    session.setup.printLabels = 1;
    session.setup.controllerPath = loaded.dir.path().string();
    loaded.page->activatePage(); // as after Setup: the label actions follow the setting
    std::string labels;
    for (int layout = 0; layout < 2; ++layout)
        for (const BatchRecord& record : loaded.page->controller().batch().store.layout(layout))
            labels += FormatLabel(record, 3, 3, 2006);
    loaded.dir.write("output.pnt", WithCrLf(labels));
    loaded.page->labelPrinting().printerNames = [] { return QStringList(); };

    const std::filesystem::path pdf = loaded.dir / "labels.pdf";
    QStringList boxes;
    ModalScript script([&](QWidget* modal) {
        if (chooseFile(modal, pdf))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            modal->close();
        }
    });
    child<QPushButton>(loaded.page.get(), "printLabelsButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("The labels were not printed: this computer has no printer set up"),
             qPrintable(boxes[0]));
    QVERIFY(boxes[0].contains(QString::fromStdString((loaded.dir / "output.pnt").string())));

    QSignalSpy status(loaded.page.get(), &SheetPage::statusChanged);
    child<QPushButton>(loaded.page.get(), "saveLabelsPdfButton")->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(std::filesystem::exists(pdf));
    // The status line says where the labels went.
    QVERIFY(!status.isEmpty());
    QCOMPARE(status.last().at(0).toString(), QString("Saved the labels to %1").arg(QString::fromStdString(pdf.string())));
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) did not run");
    QCOMPARE(text.exitCode(), 0);
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends every page with a form feed: one page per stringer.
    QCOMPARE(read.count('\f'), 4);
    const QStringList pages = read.split('\f');
    const char* jobs[] = {"A1", "A2", "HILLCREST MANOR EAST", "B2"};
    const char* customers[] = {"SMITH", "SMITH", "JONES", "JONES"};
    const char* rises[] = {"RISE: 7.500", "RISE: 7.250", "RISE: 7.400", "RISE: 7.000"};
    for (int page = 0; page < 4; ++page) {
        const QString& on = pages[page];
        QVERIFY2(on.contains(QRegularExpression("\\b" + QRegularExpression::escape(jobs[page]) + "\\b")),
                 qPrintable(on));
        QVERIFY2(on.contains(QString("CUST: ") + customers[page]), qPrintable(on));
        QVERIFY2(on.contains(rises[page]), qPrintable(on));
        QVERIFY2(on.contains("MFG. DATE: 03/03/2006"), qPrintable(on));
        QVERIFY2(on.contains("Job#:"), qPrintable(on));
    }
    QVERIFY(pages[1].contains("BC: STD/OPEN"));
    QVERIFY(pages[2].contains("TFA: 0.500"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::BatchPageTest)
#include "BatchPageTest.moc"
