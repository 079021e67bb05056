// A shop whose controller is not the two-head one (shop.ini CONTROLLER): the window's page
// Run and batch Run write the translation, proven, in the program's place with the
// profile's extension, write no job list and say so; a refused translation writes nothing
// of the run and marks nothing Finished.

#include "CBatchPage.h"
#include "batch/WindowCalls.h"
#include "CMainSheet.h"
#include "OpenPage.h"
#include "shared/PageSession.h"
#include "batch/LabelPrinting.h"
#include "shared/PageCheck.h"
#include "pages/StairPageController.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"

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

namespace fs = std::filesystem;
using test::child;
using test::chooseFile;
using test::ModalScript;
using test::TempDir;

class ControllerRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aPageRunWritesTheTranslationAndNoJobList();
    void aBatchRunWritesTheTranslationWithTheJobFile();
    void aRefusedTranslationWritesNothingOfTheBatchRun();
};

namespace {

const fs::path kExampleJobs = TORVELIX_EXAMPLES_DIR "/shop/jobs.csv";

// The example shop in a folder of its own, writing automatic programs (and the job list)
// there, for controller.
struct ShopWindow {
    TempDir dir;
    PageSession session;
    WindowCalls windowCalls; // outlives the sheet
    std::unique_ptr<CMainSheet> sheet;

    explicit ShopWindow(const std::string& controller, int page)
    {
        if (!test::ReadExampleShop(dir, session))
            qFatal("the example shop does not read");
        dir.write("jobs.csv", TempDir::ReadWhole(kExampleJobs));
        session.setup.autorunPath = dir.path().string();
        session.setup.controllerPath = dir.path().string();
        session.setup.lastPage = page;
        session.shop.controller = controller;
        session.recorder.setFile(dir / "sdraw.tmp");
        sheet = std::make_unique<CMainSheet>(session, windowCalls);
        sheet->resize(1024, 740);
        sheet->show();
        if (!QTest::qWaitForWindowExposed(sheet.get()))
            qFatal("no window");
    }
    QString status() { return sheet->statusBar()->currentMessage(); }
    // Run on the page shown: every message box's text collected and answered OK (No to a
    // question); a save dialog is not expected (the file is automatic).
    QStringList run(QWidget* page, bool* saveDialogShown = nullptr)
    {
        QStringList boxes;
        ModalScript script([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                QAbstractButton* no = box->button(QMessageBox::No);
                (no ? no : box->button(QMessageBox::Ok))->click();
            } else {
                if (saveDialogShown)
                    *saveDialogShown = true;
                modal->close();
            }
        });
        child<QPushButton>(page, "runButton")->click();
        sheet->showNormal(); // the example shop minimises the window after a Run
        return boxes;
    }
    CBatchPage* batch() { return child<CBatchPage>(sheet.get(), "batchPage"); }
    void browseAndSelect(int row)
    {
        sheet->pages()->setCurrentIndex(kBatchPage);
        ModalScript script([&](QWidget* modal) {
            if (!chooseFile(modal, dir / "jobs.csv"))
                modal->close();
        });
        child<QPushButton>(batch(), "browseButton")->click();
        QListWidget* list = child<QListWidget>(batch(), "stringerList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};

ControllerProfile builtIn(const char* name)
{
    std::string problem;
    const std::optional<ControllerProfile> profile = FindControllerProfile(name, fs::path(), problem);
    if (!profile)
        qFatal("no built-in profile %s", name);
    return *profile;
}

void typeRises(COpenPage* page, const char* rises)
{
    auto* field = page->findChild<QLineEdit*>("rises");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, rises);
    page->findChild<QLineEdit*>("riseHeight")->setFocus();
}

} // namespace

void ControllerRunTest::aPageRunWritesTheTranslationAndNoJobList()
{
    // The two-head program and its job list first, as the shop writes them without a choice.
    ShopWindow native("native", kOpenPage);
    auto* nativePage = native.sheet->findChild<COpenPage*>("openPage");
    typeRises(nativePage, "3");
    QCOMPARE(native.run(nativePage), QStringList());
    const std::string program = native.dir.read("stringer.tap");
    QVERIFY(fs::exists(native.dir / "jobs.tap"));

    ShopWindow window("linuxcnc", kOpenPage);
    auto* page = window.sheet->findChild<COpenPage*>("openPage");
    typeRises(page, "3");
    bool saveDialogShown = false;
    QCOMPARE(window.run(page, &saveDialogShown), QStringList());
    QVERIFY(!saveDialogShown);
    QVERIFY(!fs::exists(window.dir / "stringer.tap"));
    QVERIFY(!fs::exists(window.dir / "jobs.tap"));
    // The same job's program, translated and proven as the command line translates it.
    const Translation expected = TranslateProgram(program, SessionCheckShop(window.session), builtIn("linuxcnc"));
    QVERIFY2(expected.ok, expected.problem.c_str());
    QCOMPARE(window.dir.read("stringer.ngc"), expected.program);
    const QString status = window.status();
    QVERIFY2(status.startsWith(QString::fromUtf8("Wrote stringer.ngc \xE2\x80\x94 3 rises, ")), qPrintable(status));
    QVERIFY2(status.contains(", check OK. The job list (jobs.tap) is the two-head controller's only: not written "
                             "for LinuxCNC (RS274NGC). Translated and proven equal ("),
             qPrintable(status));
}

void ControllerRunTest::aBatchRunWritesTheTranslationWithTheJobFile()
{
    ShopWindow window("grbl", kBatchPage);
    const std::string jobs = window.dir.read("jobs.csv");
    window.browseAndSelect(2); // layout 2
    bool saveDialogShown = false;
    QCOMPARE(window.run(window.batch(), &saveDialogShown), QStringList());
    QVERIFY(!saveDialogShown);
    QVERIFY(!fs::exists(window.dir / "stringer.tap"));
    QVERIFY(!fs::exists(window.dir / "jobs.tap"));
    const std::string translated = window.dir.read("stringer.nc");
    QVERIFY(translated.rfind("(GRBL program written by TORVELIX)\nG21 (millimetres)\n", 0) == 0);
    QVERIFY(translated.find("M6") == std::string::npos);
    // Its layout marked Finished in the job file with it.
    QVERIFY(window.dir.read("jobs.csv") != jobs);
    const QString status = window.status();
    QVERIFY2(status.startsWith(QString::fromUtf8("Wrote stringer.nc \xE2\x80\x94 layout 2, 2 stringers, 3 boards")),
             qPrintable(status));
    QVERIFY2(status.contains("not written for GRBL. Translated and proven equal ("), qPrintable(status));
}

void ControllerRunTest::aRefusedTranslationWritesNothingOfTheBatchRun()
{
    // The shop's own profile: one whose lines are too short for its own preamble, and one
    // with a value it cannot take (which is not used with a default in its place).
    const struct {
        const char* maxLine;
        const char* said;
    } cases[] = {
        {"MAXLINE=40", "is longer than the 40 characters Tight reads"},
        {"MAXLINE=12", "controller.ini line 7: MAXLINE must be 0 or between 40 and 1000: MAXLINE=12"},
    };
    for (const auto& c : cases) {
        ShopWindow window("tight", kBatchPage);
        window.dir.write("controller.ini", std::string("NAME=tight\r\nTITLE=Tight\r\nEXTENSION=.nc\r\nUNITS=MM\r\n"
                                                       "DECIMALS=3\r\nPREAMBLE=G17 G40 G49 G94 G90 G54 G64 P0.001 G80 G91.1\r\n") +
                                               c.maxLine + "\r\nPOSTAMBLE=M30\r\nTOOLCHANGE=PAUSE\r\n");
        window.session.setup.printLabels = 1;
        const std::string jobs = window.dir.read("jobs.csv");
        window.browseAndSelect(2);
        const QStringList boxes = window.run(window.batch());
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(c.said), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].endsWith("Nothing was written."), qPrintable(boxes[0]));
        for (const char* file : {"stringer.nc", "stringer.tap", "jobs.tap"})
            QVERIFY2(!fs::exists(window.dir / file), file);
        QVERIFY(!fs::exists(LabelFilePath(window.session)));
        QCOMPARE(window.dir.read("jobs.csv"), jobs); // nothing marked Finished
        QVERIFY2(window.status().startsWith("Nothing written: "), qPrintable(window.status()));
        // No program file of the layout stayed in the shop folder either.
        for (const auto& entry : fs::directory_iterator(window.dir.path()))
            QVERIFY2(entry.path().extension() != ".tap", entry.path().c_str());
    }
}

} // namespace torvelix

QTEST_MAIN(torvelix::ControllerRunTest)
#include "ControllerRunTest.moc"
