/*
 * Checks the main sheet and the run of the application around it, from reading the settings to the
 * save at exit. Two tests build the sheet directly on a session. The others call RunApplication(),
 * which does not return while a modal sheet is open, so they queue a timer callback beforehand
 * that acts from inside the event loop. The shop files are written with known contents and read
 * back to see what start and exit made of them.
 */
#include "Application.h"
#include "MainSheet.h"
#include "PreviewPane.h"
#include "Session.h"
#include "settings/SettingsLifecycle.h"
#include "support/TempDir.h"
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
    // Last: the termination it sends stays in effect for the rest of the process.
    void terminationEndsTheExitSaveMessageAndTheExitFails();
};

namespace {

// The spelling differs on purpose from what a save writes: "Torvelix" comes back as "TORVELIX" and
// "w11.25 t1.5" as "w11.250 t1.500". A test can thus tell a rewritten file from an untouched one.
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
    Session session;
    QVERIFY(ReadSettings(session, dir.path()).ok);
    CMainSheet sheet(session);

    QCOMPARE(sheet.windowTitle(), QString("TORVELIX 2.2.00"));
    const QStringList expected{"Box", "Open", "Miter Rise", "Open Rise", "Batch Process"};
    QCOMPARE(sheet.pages()->count(), expected.size());
    // The order of the tabs gives LASTPAGE its meaning: 0 opens Box and 4 opens Batch Process.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(sheet.pages()->tabText(i), expected[i]);

    QStringList buttons;
    // The search goes down through the whole widget tree, so a button inside a page counts too.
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
    struct Case {
        int lastPage;
        int opened;
    } cases[] = {{4, 4}, {3, 3}, {0, 0}, {9, 0}, {-1, 0}};
    for (const Case& c : cases) {
        TempDir dir;
        writeShop(dir, c.lastPage);
        Session session;
        QVERIFY(ReadSettings(session, dir.path()).ok);
        CMainSheet sheet(session);
        QCOMPARE(sheet.pages()->currentIndex(), c.opened);
        QCOMPARE(session.setup.lastPage, c.opened);
        sheet.pages()->setCurrentIndex(2);
        QCOMPARE(session.setup.lastPage, 2);
    }
}

void MainSheetTest::startWithoutFilesShowsOneMessageAndCreatesBoth()
{
    TempDir dir;
    QStringList messages;
    bool sheetShown = false;
    // The callback waits until an event loop runs. If a sheet or box did open, it is closed here,
    // so that the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        sheetShown = qobject_cast<CMainSheet*>(QApplication::activeModalWidget()) != nullptr;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    Session session;
    RunApplication(session, dir.path(),
                   [&](const QString& text, const QString&) { messages << text; });
    // Without files the run may end before an event loop has started. This lets the pending
    // callback run while the locals it refers to still exist.
    QCoreApplication::processEvents();
    QCOMPARE(messages, QStringList{"Unable to read SETUP.INI file."});
    QVERIFY(!sheetShown);
    QVERIFY(std::filesystem::exists(dir / "setup.ini"));
    QVERIFY(std::filesystem::exists(dir / "stringer.ini"));
}

void MainSheetTest::closingWritesTheSettingsAndTheNewLastPage()
{
    TempDir dir;
    writeShop(dir, 4);
    dir.write("sdraw.tmp", "left over");
    int openedPage = -1;
    bool scratchGone = false;
    // Queued before the run so that it fires in the sheet's own event loop. What it sees is kept
    // in locals and compared after the run has returned.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        openedPage = sheet->pages()->currentIndex();
        // The first page's preview may have begun a new, empty one.
        scratchGone = !std::filesystem::exists(dir / "sdraw.tmp") || dir.read("sdraw.tmp").empty();
        sheet->pages()->setCurrentIndex(2);
        sheet->findChild<QPushButton*>("closeButton")->click();
    });
    Session session;
    QStringList messages;
    RunApplication(session, dir.path(),
                   [&](const QString& text, const QString&) { messages << text; });
    QVERIFY(messages.isEmpty());
    QCOMPARE(openedPage, 4);
    QVERIFY(scratchGone);
    // Read only now, because the save is part of leaving the application. LASTPAGE=2 is the page
    // chosen in the callback, not the 4 it started with.
    const std::string setup = dir.read("setup.ini");
    QVERIFY(setup.find("LASTPAGE=2\r\n") != std::string::npos);
    QVERIFY(setup.find("APPNAME=TORVELIX\r\n") != std::string::npos);
    QVERIFY(dir.read("stringer.ini").find("material=n\"OAK\"  w11.250 t1.500") != std::string::npos);
}

void MainSheetTest::terminationEndsTheExitSaveMessageAndTheExitFails()
{
    TempDir dir;
    writeShop(dir, 0);
    const std::string setup = dir.read("setup.ini");
    const std::string stringer = dir.read("stringer.ini");
    // Without this handler SIGTERM would end the test process itself.
    CloseOnTerminationSignals(*qApp);
    bool messageShown = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CMainSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        // The disk is full from here on: the exit save fails and says so in a message.
        SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
        sheet->findChild<QPushButton*>("closeButton")->click();
        // The delay gives the sheet time to close and the failed save time to put up its box. The
        // callback then runs in that box's event loop, and the signal is what ends the box.
        QTimer::singleShot(300, [&] {
            messageShown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            std::raise(SIGTERM);
        });
    });
    Session session;
    // No message function is passed, unlike in the tests above, so a real message box appears.
    const int status = RunApplication(session, dir.path());
    // Lifted before the checks: a failed check returns at once and would leave the write fault on.
    SetWriteFaultForTesting({});
    QVERIFY(messageShown);
    QVERIFY(TerminationRequested());
    QCOMPARE(status, 1);
    // Both files must still hold their first text, so the failed save has neither changed nor
    // emptied them.
    QCOMPARE(dir.read("setup.ini"), setup);
    QCOMPARE(dir.read("stringer.ini"), stringer);
}

} // namespace torvelix

QTEST_MAIN(torvelix::MainSheetTest)
#include "MainSheetTest.moc"
