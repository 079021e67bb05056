/*
 * Checks the main window from start to exit against real settings files in a temporary folder. The
 * first two tests build a CMainSheet on a session filled by ReadSettings and look at it directly;
 * the others go through RunApplication, which blocks while its window is open. Those queue a
 * zero-delay timer beforehand, so the lambda runs inside that blocking call, finds the window as
 * the active modal widget and presses its closeButton. What comes back is then judged by the
 * collected messages, the exit status and the bytes left in the files.
 */
#include "Application.h"
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WriteFault.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace torvelix {

using test::TempDir;

class MainSheetTest : public QObject {
    Q_OBJECT

private slots:
    void sheetHasTitleTabsAndNoOkButton();
    void opensLastPageAndRemembersEachChange();
    void startWithoutFilesShowsOneMessageAndCreatesBoth();
    void closingWritesTheSettingsAndTheNewLastPage();
    void exitSaveFailureIsShownWhileTheWindowIsThere();
    void keptSetupAsksAtCloseBeforeChangesAreLost();
    // Last: the termination it sends stays in effect for the rest of the process.
    void terminationEndsTheExitSaveMessageAndTheExitFails();
};

namespace {

// Both files are written in a form the program doesn't use itself: a save turns Torvelix into
// TORVELIX and w11.25 t1.5 into w11.250 t1.500. A test can therefore tell a rewritten file from
// one left alone.
void writeShop(const TempDir& dir, int lastPage)
{
    dir.write("setup.ini", "APPNAME=Torvelix\r\nLASTPAGE=" + std::to_string(lastPage) + "\r\n");
    dir.write("stringer.ini", "material=n\"OAK\" w11.25 t1.5\r\n");
}

} // namespace

void MainSheetTest::sheetHasTitleTabsAndNoOkButton()
{
    TempDir dir;
    writeShop(dir, 0);
    PageSession session;
    // The settings must be in the session before the sheet is built, since the constructor picks
    // its opening tab from session.setup.lastPage.
    QVERIFY(ReadSettings(session, dir.path()).ok);
    // Declared before the sheet so that it is destroyed after it; the sheet is handed this object
    // by the caller and doesn't own it.
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);

    QCOMPARE(sheet.windowTitle(), QString("TORVELIX 2.2.00"));
    const QStringList expected{"Box", "Open", "Miter Rise", "Open Rise", "Batch Process"};
    // The count is compared first: a failing QCOMPARE leaves the test, so the loop never asks for
    // a tab that isn't there.
    QCOMPARE(sheet.pages()->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(sheet.pages()->tabText(i), expected[i]);

    QStringList buttons;
    // findChildren searches the whole widget tree, so buttons on the pages are collected along
    // with the sheet's own. The checks below compare complete button texts, not parts of them.
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        buttons << button->text();
    QVERIFY(buttons.contains("Close"));
    QVERIFY(!buttons.contains("OK"));
    QVERIFY(!buttons.contains("Apply"));
    QVERIFY(sheet.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(sheet.preview() != nullptr);
    QVERIFY(sheet.preview()->canvas() != nullptr);
}

void MainSheetTest::opensLastPageAndRemembersEachChange()
{
    // With five tabs the valid indexes run from 0 to 4. 4, 3 and 0 open as stored, while 9 and -1
    // lie outside and open page 0.
    struct Case {
        int lastPage;
        int opened;
    } cases[] = {{4, 4}, {3, 3}, {0, 0}, {9, 0}, {-1, 0}};
    for (const Case& c : cases) {
        TempDir dir;
        writeShop(dir, c.lastPage);
        PageSession session;
        QVERIFY(ReadSettings(session, dir.path()).ok);
        WindowCalls windowCalls;
        CMainSheet sheet(session, windowCalls);
        QCOMPARE(sheet.pages()->currentIndex(), c.opened);
        // The session is corrected as well as the tab: a stored 9 has become 0 here, before anyone
        // changes the page.
        QCOMPARE(session.setup.lastPage, c.opened);
        // Page 2 is not the opening page of any case, so this is a real change of tab each time;
        // setting the current index again would signal nothing.
        sheet.pages()->setCurrentIndex(2);
        QCOMPARE(session.setup.lastPage, 2);
    }
}

void MainSheetTest::startWithoutFilesShowsOneMessageAndCreatesBoth()
{
    TempDir dir;
    QStringList messages;
    bool sheetShown = false;
    // Should a window or box open after all, this closes it, so RunApplication can return and the
    // test fails on sheetShown or the messages instead of waiting.
    QTimer::singleShot(0, [&] {
        sheetShown = qobject_cast<CMainSheet*>(QApplication::activeModalWidget()) != nullptr;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    PageSession session;
    RunApplication(session, dir.path(),
                   [&](const QString& text, const QString&) { messages << text; });
    // When RunApplication returns without running an event loop, the timer is still pending. It
    // must fire now, while the locals it captured by reference exist and before sheetShown is
    // checked.
    QCoreApplication::processEvents();
    // Two files are absent, yet a single message is expected, the one about SETUP.INI;
    // stringer.ini is created without a word.
    QCOMPARE(messages, QStringList{"Unable to read SETUP.INI file."});
    QVERIFY(!sheetShown);
    QVERIFY(std::filesystem::exists(dir / "setup.ini"));
    QVERIFY(std::filesystem::exists(dir / "stringer.ini"));
}

void MainSheetTest::closingWritesTheSettingsAndTheNewLastPage()
{
    TempDir dir;
    writeShop(dir, 4);
    // A scratch file from an earlier run, which the start has to remove or empty before the window
    // is up.
    dir.write("sdraw.tmp", "left over");
    int openedPage = -1;
    bool scratchGone = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
        // Inside a lambda QVERIFY returns from the lambda alone; the failure is still recorded for
        // the test.
        QVERIFY(sheet);
        openedPage = sheet->pages()->currentIndex();
        // The first page's preview may have begun a new, empty one.
        scratchGone = !std::filesystem::exists(dir / "sdraw.tmp") || dir.read("sdraw.tmp").empty();
        // The file said page 4, so LASTPAGE=2 in the saved setup.ini can only come from this
        // change.
        sheet->pages()->setCurrentIndex(2);
        sheet->findChild<QPushButton*>("closeButton")->click();
    });
    PageSession session;
    QStringList messages;
    RunApplication(session, dir.path(),
                   [&](const QString& text, const QString&) { messages << text; });
    QVERIFY(messages.isEmpty());
    QCOMPARE(openedPage, 4);
    QVERIFY(scratchGone);
    const std::string setup = dir.read("setup.ini");
    QVERIFY(setup.find("LASTPAGE=2\r\n") != std::string::npos);
    QVERIFY(setup.find("APPNAME=TORVELIX\r\n") != std::string::npos);
    // The three decimals and the doubled space show that stringer.ini was written anew, with the
    // material's values unchanged.
    QVERIFY(dir.read("stringer.ini").find("material=n\"OAK\"  w11.250 t1.500") != std::string::npos);
}

// A full disk at exit: each file's sentence, its path and the reason beneath, shown over
// the window before it goes.
void MainSheetTest::exitSaveFailureIsShownWhileTheWindowIsThere()
{
    TempDir dir;
    writeShop(dir, 0);
    // Kept outside the timer's lambda so that the message callback can ask whether the window is
    // still visible. It points into RunApplication's window and is not to be used once that call
    // has returned.
    CMainSheet* sheet = nullptr;
    QTimer::singleShot(0, [&] {
        sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        // Set only when the window is up, so the start runs with working writes and the failures
        // belong to the exit save. Returning true for every path makes each write fail.
        SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
        sheet->findChild<QPushButton*>("closeButton")->click();
    });
    QStringList messages;
    QList<bool> windowShown;
    PageSession session;
    const int status = RunApplication(session, dir.path(), [&](const QString& text, const QString& detail) {
        messages << text + " | " + detail;
        windowShown << (sheet && sheet->isVisible());
    });
    // Cleared before the first check, because a failing QCOMPARE returns at once and would leave
    // the fault in force for the tests that follow.
    SetWriteFaultForTesting({});
    QCOMPARE(status, 1);
    const QString path = QString::fromStdString(dir.path().string());
    // The order is fixed: setup, stringer, shop. One failed write doesn't stop the next from being
    // tried, and shop.ini is attempted although the test never created it.
    QCOMPARE(messages, (QStringList{"Unable to write to Setup.ini File. | " + path + "/setup.ini: No space left on device",
                                    "Unable to write to Stringer.ini File. | " + path
                                        + "/stringer.ini: No space left on device",
                                    "Unable to write to Shop.ini File. | " + path + "/shop.ini: No space left on device"}));
    QCOMPARE(windowShown, (QList<bool>{true, true, true}));
}

// setup.ini holds a table width beyond its range, so it is kept from the exit save. The
// exit says so only when something changed that would be lost: it is saved once the
// width is mended, and otherwise the operator saves with the default width, closes
// without the changes, or goes back to the window.
void MainSheetTest::keptSetupAsksAtCloseBeforeChangesAreLost()
{
    // W5000 is the value out of range. The text is also the yardstick for the cases that don't
    // save: setup.ini must still equal it byte for byte.
    const std::string kept = "APPNAME=Torvelix\r\nTABLE=X0.000 Y0.000 W5000.000 H192.000 B2.000\r\n";
    struct Case {
        const char* what;
        std::function<void(MachineSetup&)> change; // as the Setup dialog stores it
        QStringList answers;                       // the buttons pressed, one a question
        bool saved;
        const char* table; // the TABLE line saved
    } cases[] = {
        {"no change but the page", [](MachineSetup& s) { s.lastPage = 2; }, {}, false, ""},
        {"the width mended", [](MachineSetup& s) { s.tableW = 96.0f; }, {}, true,
         "TABLE=X0.000 Y0.000 W96.000 H192.000 B2.000\r\n"},
        {"another change, saved with the default width", [](MachineSetup& s) { s.tableX = 3.0f; },
         {"saveWithDefault"}, true, "TABLE=X3.000 Y0.000 W50.000 H192.000 B2.000\r\n"},
        {"another change, back to the window, then closed without it", [](MachineSetup& s) { s.tableX = 3.0f; },
         {"goBack", "closeWithoutSaving"}, false, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("setup.ini", kept);
        dir.write("stringer.ini", "material=n\"OAK\" w11.25 t1.5\r\n");
        PageSession session;
        CMainSheet* sheet = nullptr;
        QStringList questions;
        int answered = 0;
        bool stayedAfterGoBack = false;
        // The script is handed modal widgets in general, so anything but the question box is
        // passed over.
        test::ModalScript script([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->objectName() != "keptSetupQuestion")
                return;
            questions << box->text();
            // Answers are used in order, one for each question. In the last case the first
            // question gets goBack and the second closeWithoutSaving.
            const QString answer = answered < c.answers.size() ? c.answers[answered] : QString("goBack");
            ++answered;
            box->findChild<QPushButton*>(answer)->click();
            // The delay lets the question box close and control return to the window. Only then is
            // its visibility noted and Close pressed again, which brings up the second question.
            if (answer == "goBack")
                QTimer::singleShot(50, [&] {
                    stayedAfterGoBack = sheet->isVisible();
                    sheet->findChild<QPushButton*>("closeButton")->click();
                });
        });
        QTimer::singleShot(0, [&] {
            sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
            QVERIFY(sheet);
            // Changed after the start has read the file, so the session differs from what was
            // loaded, just as if the operator had edited it.
            c.change(session.setup);
            sheet->findChild<QPushButton*>("closeButton")->click();
        });
        QStringList messages;
        RunApplication(session, dir.path(), [&](const QString& text, const QString&) { messages << text; });
        // This is the start's message about the width; the exit adds none to it in any case, as
        // its question goes through a box of its own.
        QCOMPARE(messages, QStringList{"Some settings are out of range and were not used."});
        // Also proves silence: the first two cases list no answers, so a page change alone, or a
        // mended width, must close without a question.
        QCOMPARE(questions.size(), c.answers.size());
        for (const QString& question : questions) {
            QVERIFY2(question.startsWith(QString::fromStdString((dir / "setup.ini").string()) + " is kept unchanged"),
                     qPrintable(question));
            QVERIFY2(question.contains("TABLE W must be between"), qPrintable(question));
            QVERIFY2(question.contains("The changes made since start are not saved."), qPrintable(question));
            QVERIFY2(question.contains("Save them with TABLE W at its default 50.000, or go back"), qPrintable(question));
        }
        if (c.answers.contains("goBack"))
            QVERIFY2(stayedAfterGoBack, c.what);
        QVERIFY2(!std::filesystem::exists(dir / "sdraw.tmp"), c.what); // the preview's, of this run only
        // Saved cases are matched on the TABLE line alone. With X changed to 3 and the default
        // accepted, it reads X3.000 and W50.000, so the operator's change and the replaced width
        // are both in it.
        const std::string setup = dir.read("setup.ini");
        if (c.saved)
            QVERIFY2(setup.find(c.table) != std::string::npos, c.what);
        else
            QVERIFY2(setup == kept, c.what);
    }
}

void MainSheetTest::terminationEndsTheExitSaveMessageAndTheExitFails()
{
    TempDir dir;
    writeShop(dir, 0);
    // Read back before the run, to show afterwards that a failed save leaves the old contents
    // whole.
    const std::string setup = dir.read("setup.ini");
    const std::string stringer = dir.read("stringer.ini");
    CloseOnTerminationSignals(*qApp);
    bool messageShown = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        // The disk is full from here on: the exit save fails and says so in a message.
        SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
        sheet->findChild<QPushButton*>("closeButton")->click();
        // Nobody answers the message, so only the signal can end it. The timer fires in the
        // message's own event loop, where the active modal widget is the box and no longer the
        // sheet.
        QTimer::singleShot(300, [&] {
            messageShown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            std::raise(SIGTERM);
        });
    });
    PageSession session;
    // No message callback is passed here, so the failure appears in a real QMessageBox, which the
    // termination has to close before this call can return.
    const int status = RunApplication(session, dir.path());
    SetWriteFaultForTesting({});
    QVERIFY(messageShown);
    QVERIFY(TerminationRequested());
    QCOMPARE(status, 1);
    QCOMPARE(dir.read("setup.ini"), setup);
    QCOMPARE(dir.read("stringer.ini"), stringer);
}

} // namespace torvelix

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The .moc include below is needed because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(torvelix::MainSheetTest)
#include "MainSheetTest.moc"
