/*
 * Covers the Open Rise page and its configuration dialog. One test edits a field and watches the
 * derived figures, one presses Run without a step bit and checks that nothing was written, and one
 * works the dialog alone with a recording operator in place of message boxes. Each starts from the
 * example shop in its own temporary folder, and the page tests adjust the session before the sheet
 * is built.
 */
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "COpenRiseConfigDlg.h"
#include "OpenRisePage.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ShownSheet.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class OpenRisePageTest : public QObject {
    Q_OBJECT

private slots:
    void clearanceAndLanderAndLeavingAnEditRefills();
    void runWithoutAStepBitTouchesNoFile();
    void configurationChecksABitFieldWhenLeft();

private:
    void openShop(TempDir& dir, PageSession& session)
    {
        QVERIFY(ReadExampleShop(dir, session));
        session.setup.lastPage = kOpenRisePage;
    }
};

void OpenRisePageTest::clearanceAndLanderAndLeavingAnEditRefills()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    auto* page = test::ShowSheetOn<COpenRisePage>(sheet, "openRisePage");
    QVERIFY(page);

    // The rows top to bottom: StringerPagesTest::rowsInOrderWithTheirLabels.
    auto* clearance = page->findChild<QLineEdit*>("clearance");
    QVERIFY(clearance->isReadOnly());
    auto* lander = page->findChild<QComboBox*>("lander");
    QCOMPARE(lander->count(), 2);
    QCOMPARE(lander->currentText(), QString("YES"));
    // The clearance for the example job, read before the edit to compare with the recomputed one.
    const QString clearanceBefore = clearance->text();
    QVERIFY(!clearanceBefore.isEmpty());

    auto* run = page->findChild<QLineEdit*>("roughCut");
    run->setFocus();
    run->selectAll();
    QTest::keyClicks(run, "12.5");
    page->findChild<QLineEdit*>("riseHeight")->setFocus(); // leaving the field
    // Leaving the field also rewrites its text with three decimals, so 12.5 becomes 12.500.
    QCOMPARE(run->text(), QString("12.500"));
    QVERIFY(clearance->text().toDouble() < clearanceBefore.toDouble()); // a longer tread, less to spare
    QCOMPARE(page->findChild<QLineEdit*>("materialLength")->text(), QString::asprintf("%.3f", session.writer.maxY));
}

void OpenRisePageTest::runWithoutAStepBitTouchesNoFile()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    // An empty folder stands as the controller's destination, so a single file in it afterwards
    // would betray a run that went ahead.
    const std::filesystem::path controller = dir / "controller";
    std::filesystem::create_directory(controller);
    session.setup.controllerPath = controller.string();
    session.setup.autorunPath = dir.path().string();
    // Tool number 0 means that no step bit is selected, which is what the run must refuse.
    session.stringer.bits.openRiseStepTool = 0;
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    auto* page = test::ShowSheetOn<COpenRisePage>(sheet, "openRisePage");
    QVERIFY(page);

    QString shown;
    // Queued before the click, because the click doesn't return while the box is open. The lambda
    // runs in the box's own event loop, keeps its text and accepts it; if no box opens, shown
    // stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(page->findChild<QPushButton*>("runButton"), Qt::LeftButton);
    QCOMPARE(shown, QString("No Step Bit Selected, Check Configuration Tab."));
    QVERIFY(std::filesystem::is_empty(controller));
    QVERIFY(!std::filesystem::exists(dir / "jobs.tap"));
    QVERIFY(sheet.isVisible());
}

void OpenRisePageTest::configurationChecksABitFieldWhenLeft()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    // Collects the dialog's messages in a list, so a rejected value opens no box that would hold
    // up the test.
    test::RecordingOperator op;
    COpenRiseConfigDlg dialog(session, op);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* corner = dialog.findChild<QLineEdit*>("cornerRadius");
    // The field exists in the dialog but is neither shown nor enabled, so the operator can't reach
    // it.
    QVERIFY(corner && !corner->isVisible() && !corner->isEnabled());
    QCOMPARE(dialog.findChild<QLineEdit*>("stepDiameter")->text(), QString("0.500")); // twice the radius

    auto* stepTool = dialog.findChild<QLineEdit*>("stepToolNumber");
    stepTool->setFocus();
    stepTool->selectAll();
    QTest::keyClicks(stepTool, "0");
    // Leaving the field triggers the check: 0 is refused with one message, the dialog stays open
    // and the typed text is not put back to the old value.
    dialog.findChild<QLineEdit*>("cutoffDiameter")->setFocus();
    QCOMPARE(op.messages, std::vector<std::string>{"Step Bit Tool Number Must Be a Positive Number."});
    QVERIFY(dialog.isVisible());
    QCOMPARE(stepTool->text(), QString("0"));

    // Put right, OK closes the dialog with the values stored.
    stepTool->setFocus();
    stepTool->selectAll();
    QTest::keyClicks(stepTool, "7");
    dialog.findChild<QComboBox*>("drill")->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(session.stringer.bits.openRiseStepTool, 7);
    // The drill choice is stored with the material selected on the Open Rise page, not with the
    // bits, hence the lookup by that page's material index.
    QCOMPARE(session.stringer.materials[static_cast<size_t>(session.pages.openRise.material)].drill, 1);
    // Still the one message from the 0: neither the corrected 7 nor OK added another.
    QCOMPARE(op.messages.size(), size_t(1));
}

} // namespace torvelix

QTEST_MAIN(torvelix::OpenRisePageTest)
#include "OpenRisePageTest.moc"
