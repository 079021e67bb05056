// One window per shop: a second window on a shop that another window holds says who
// holds it and opens it read-only or not at all; the command line cannot write into a
// shop that a window holds.

#include "Application.h"
#include "CMainSheet.h"
#include "shared/PageSession.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "util/ShopLock.h"

#include <QMessageBox>
#include <QProcess>
#include <QTabWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <unistd.h>

namespace torvelix {

using test::ModalScript;
using test::TempDir;

class ShopLockTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondWindowSaysWhoHoldsTheShopAndMayQuit();
    void aReadOnlyWindowRunsNothingAndSavesNothing();
    void aWindowKeepsTheCommandLineOut();
};

namespace {

void copyExampleShop(const TempDir& dir)
{
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/setup.ini", dir / "setup.ini");
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/stringer.ini", dir / "stringer.ini");
    std::filesystem::copy_file(TORVELIX_EXAMPLES_DIR "/shop/shop.ini", dir / "shop.ini");
}

// "This shop is open in another window (process 4121 on bench-pc since 07:42)." for this
// process, as its lock file names it.
QString lockMessageOfThisProcess(const TempDir& dir)
{
    const std::optional<ShopLockHolder> holder = ReadShopLockHolder(dir.path());
    if (!holder || holder->pid != static_cast<long>(getpid()))
        return {};
    return QString::fromStdString(ShopOpenElsewhereMessage(holder));
}

} // namespace

void ShopLockTest::aSecondWindowSaysWhoHoldsTheShopAndMayQuit()
{
    TempDir dir;
    copyExampleShop(dir);
    ShopLock first; // the first window's hold on the shop
    QVERIFY(first.acquire(dir.path()));
    const std::string setup = dir.read("setup.ini");
    QString shown;
    bool sheetShown = false;
    ModalScript script([&](QWidget* modal) {
        if (qobject_cast<CMainSheet*>(modal)) {
            sheetShown = true;
            modal->close();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("shopLockedBox"));
        shown = box->text();
        box->findChild<QPushButton*>("quitButton")->click();
    });
    PageSession session;
    const int status = RunApplication(session, dir.path(), [](const QString&, const QString&) {});
    QCOMPARE(status, 0);
    QCOMPARE(shown, lockMessageOfThisProcess(dir));
    QVERIFY(shown.startsWith("This shop is open in another window (process "));
    QVERIFY(!sheetShown);
    QCOMPARE(dir.read("setup.ini"), setup);
}

void ShopLockTest::aReadOnlyWindowRunsNothingAndSavesNothing()
{
    TempDir dir;
    copyExampleShop(dir);
    ShopLock first;
    QVERIFY(first.acquire(dir.path()));
    const std::string setup = dir.read("setup.ini");
    const std::string stringer = dir.read("stringer.ini");
    QString title;
    int enabledRuns = -1;
    ModalScript script([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->findChild<QPushButton*>("openReadOnlyButton")->click();
            return;
        }
        auto* sheet = qobject_cast<CMainSheet*>(modal);
        QVERIFY(sheet);
        title = sheet->windowTitle();
        enabledRuns = 0;
        for (QPushButton* run : sheet->findChildren<QPushButton*>("runButton"))
            enabledRuns += run->isEnabled() ? 1 : 0;
        sheet->pages()->setCurrentIndex(1); // a change the exit would save
        sheet->findChild<QPushButton*>("closeButton")->click();
    });
    PageSession session;
    QCOMPARE(RunApplication(session, dir.path(), [](const QString&, const QString&) {}), 0);
    QVERIFY2(title.contains("read-only"), qPrintable(title));
    QCOMPARE(enabledRuns, 0);
    QCOMPARE(dir.read("setup.ini"), setup);
    QCOMPARE(dir.read("stringer.ini"), stringer);
}

// A window and a command-line batch run on one shop: the command waits its moment, then
// exits 1 naming the window's process, and writes nothing.
void ShopLockTest::aWindowKeepsTheCommandLineOut()
{
    TempDir dir;
    copyExampleShop(dir);
    dir.write("job.csv", "A1,1,R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n");
    const std::string job = dir.read("job.csv");
    int exitCode = -1;
    QString errors;
    ModalScript script([&](QWidget* modal) {
        auto* sheet = qobject_cast<CMainSheet*>(modal);
        QVERIFY(sheet);
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TORVELIX_LOCK_WAIT", "0.2");
        cli.setProcessEnvironment(environment);
        cli.start(TORVELIX_CLI_PATH, {"--dir", QString::fromStdString(dir.path().string()), "batch",
                                      QString::fromStdString((dir / "job.csv").string()), "--layout", "1"});
        cli.waitForFinished(10000);
        exitCode = cli.exitCode();
        errors = QString::fromLocal8Bit(cli.readAllStandardError());
        sheet->findChild<QPushButton*>("closeButton")->click();
    });
    PageSession session;
    RunApplication(session, dir.path(), [](const QString&, const QString&) {});
    QCOMPARE(exitCode, 1);
    QVERIFY2(errors.contains(QString("is in use by process %1 on ").arg(getpid())), qPrintable(errors));
    QCOMPARE(dir.read("job.csv"), job);
    QVERIFY(!std::filesystem::exists(dir / "stringer.tap"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::ShopLockTest)
#include "ShopLockTest.moc"
