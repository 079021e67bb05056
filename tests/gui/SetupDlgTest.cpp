/*
 * Opens the machine setup dialog from a page, behind a password and directly, and checks that
 * edits reach the settings and the preview. A page in the main window must end up with a new
 * preview pane fitted to the new table; the setup and vacuum dialogs are also worked alone through
 * their widgets. Modal dialogs hold up the click that opens them, so a ModalScript has to be alive
 * before that click to answer them. Three of the tests read their settings from small files that
 * writeShop puts in a temporary directory.
 */
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "OpenPage.h"
#include "CPasswordDlg.h"
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "preview/PreviewView.h"
#include "CSetupDlg.h"
#include "CVacuumZoneDlg.h"
#include "pages/StairPageController.h"
#include "settings/Password.h"
#include "settings/SettingsLifecycle.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace torvelix {

using test::TempDir;

class SetupDlgTest : public QObject {
    Q_OBJECT

private slots:
    void setupFromAPageRedrawsThePreviewWithTheNewTable();
    void thePasswordGuardsTheSetupDialog();
    void controlsActOnTheSettings();
    void vacuumDialogFillsAndStoresInOrder();
};

namespace {

// The view a canvas should have for the session's present table. It takes the canvas's own size,
// so the comparison holds whatever size the window system gave the window.
PreviewView fittedTable(const PageSession& session, const PreviewGeometry& geometry)
{
    return FitView(TableView(session.setup), geometry.width(), geometry.height());
}

} // namespace

namespace {

// Must match the BORDER line that writeShop writes, as the pixel checks compare exact colours.
const QColor kBorder(134, 19, 163);

// A shop whose idle head parks at X 0 (the dialog refuses a negative home X).
void writeShop(const TempDir& dir)
{
    // The preview test builds on W60 and B2: its first right edge is 0 + 60 + 2 = 62.
    dir.write("setup.ini", "TABLE=X0 Y0 W60 H192 B2\r\nHOMEAXISSETTINGS=X0 U75\r\n"
                           "BORDER=R134 G19 B163\r\nLASTPAGE=1\r\n");
    // The number and order of the materials matter: the controls test changes from the first to
    // the second, expects a thickness of 1.000 there, and later counts two after a delete that was
    // turned down.
    dir.write("stringer.ini", "material=n\"2X12\" w11.25 t1.5 l1.5 f250 a120 c200 m150 z60 p2 v1 o1 d3\r\n"
                              "material=n\"5/4\" w11.25 t1 l1 f250 a120 c200 m150 z60 p1 v1 o1 d3\r\n"
                              "pins=f6 b30 s24 d1.5\r\n"
                              "fixture=n\"LEFT\" x2 u14 y2 l1 r1\r\n"
                              "fixture=n\"RIGHT\" x46 u58 y2\r\n"
                              "fixture=n\"BOTH\" x46 u14 y2 l1\r\n"
                              "open=v0.25 t1 s12 u10.25 i7.375 g0 m0 f2 p0 b0\r\n"
                              "clearance=2\r\n");
}

using test::ModalScript;
using test::child;

} // namespace

void SetupDlgTest::setupFromAPageRedrawsThePreviewWithTheNewTable()
{
    // With a job that recomputes after Setup, and with one that does not: the pane shows
    // the new table either way.
    for (const int rises : {12, 0}) {
        TempDir dir;
        writeShop(dir);
        PageSession session;
        QVERIFY(ReadSettings(session, dir.path()).ok);
        // Set before the sheet is made, so that the page starts out with this job.
        session.pages.open.rises = rises;
        WindowCalls windowCalls;
        CMainSheet sheet(session, windowCalls);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* page = sheet.findChild<COpenPage*>("openPage");
        QVERIFY(page);
        // Once Setup has run, this pointer is only compared with the new pane's address and not
        // followed, because the old pane may be gone by then.
        CPreviewWnd* before = sheet.preview();
        // The pane shows the table (right edge 62 with its border) fitted to its shape.
        QCOMPARE(TableView(session.setup).right, 62.0);
        QCOMPARE(before->canvas()->geometry().view(), fittedTable(session, before->canvas()->geometry()));

        bool sawSetup = false;
        ModalScript script([&](QWidget* modal) {
            auto* setup = qobject_cast<CSetupDlg*>(modal);
            // Another modal dialog is closed, so that the click cannot hang; sawSetup then shows
            // whether the right one ever came.
            if (!setup) {
                modal->close();
                return;
            }
            sawSetup = true;
            child<QLineEdit>(setup, "tableWidth")->setText("80");
            child<QPushButton>(setup, "okButton")->click();
        });
        child<QPushButton>(page, "setupButton")->click();

        QVERIFY(sawSetup);
        QCOMPARE(session.setup.tableW, 80.0f);
        // The address comparison proves that the pane was replaced and not just redrawn.
        QVERIFY(sheet.preview() != before); // a new pane in the old one's place
        CPreviewCanvas* canvas = sheet.preview()->canvas();
        QVERIFY(canvas->isVisible());
        // The new width plus the border of 2: 80 + 2 = 82.
        QCOMPARE(TableView(session.setup).right, 82.0);
        QCOMPARE(canvas->geometry().view(), fittedTable(session, canvas->geometry()));

        // The table's right edge is drawn where the new table puts it.
        QTRY_VERIFY(canvas->image().width() > 0 && canvas->geometry().width() == canvas->image().width());
        canvas->repaint();
        const PreviewGeometry& g = canvas->geometry();
        // Taken at Y 96, half the table's 192 inches, so that the top and bottom borders cannot be
        // mistaken for the right one.
        const int x = static_cast<int>(g.pixelX(80.0));
        const int y = static_cast<int>(g.pixelY(96.0));
        QCOMPARE(canvas->image().pixelColor(x, y), kBorder);
        // The old edge at X 60 now lies inside the table; border colour there would mean that the
        // old table was still drawn.
        QVERIFY(canvas->image().pixelColor(static_cast<int>(g.pixelX(60.0)), y) != kBorder);
    }
}

void SetupDlgTest::thePasswordGuardsTheSetupDialog()
{
    struct Case {
        const char* typed;
        bool setupOpens;
    } cases[] = {{"oak", true}, {"OAK", true}, {"pine", false}};
    for (const Case& c : cases) {
        TempDir dir;
        writeShop(dir);
        PageSession session;
        QVERIFY(ReadSettings(session, dir.path()).ok);
        // The question is asked only with this switch on. The setting holds a digest and not the
        // password itself.
        session.setup.usePassword = 1;
        session.setup.password = DigestPassword("OAK");
        COpenPage page(session);
        page.show();
        page.activatePage();

        bool sawSetup = false;
        // The empty text and NoIcon mean that no message box appeared; with a right password they
        // must still be unchanged at the end.
        QString message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Called for each modal dialog in turn: the password question comes first, then either the
        // warning or the setup dialog.
        ModalScript script([&](QWidget* modal) {
            if (auto* password = qobject_cast<CPasswordDlg*>(modal)) {
                QVERIFY(password->entry()->echoMode() == QLineEdit::Password);
                QTest::keyClicks(password->entry(), c.typed);
                QTest::keyClick(password->entry(), Qt::Key_Return); // OK is the default
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                icon = box->icon();
                box->accept();
            } else if (auto* setup = qobject_cast<CSetupDlg*>(modal)) {
                sawSetup = true;
                // It only matters that the dialog opened, so Cancel closes it without a change.
                child<QPushButton>(setup, "cancelButton")->click();
            }
        });
        child<QPushButton>(&page, "setupButton")->click();

        QCOMPARE(sawSetup, c.setupOpens);
        QCOMPARE(message, c.setupOpens ? QString() : QString("Incorrect Password."));
        QCOMPARE(icon, c.setupOpens ? QMessageBox::NoIcon : QMessageBox::Warning);
    }
}

void SetupDlgTest::controlsActOnTheSettings()
{
    TempDir dir;
    writeShop(dir);
    PageSession session;
    QVERIFY(ReadSettings(session, dir.path()).ok);
    // Needed by the vacuum check further down: the commands dialog opens with empty fields when
    // this first command is empty.
    session.setup.vacZoneLeft[0] = "M61";
    CSetupDlg dialog(session);
    // Shown and not executed, so the test keeps control and can look at the dialog between steps.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Every control of the groups is there with its label.
    for (const char* name : {"materialName", "materialWidth", "routingFeed", "verticalFeed", "offsetPasses",
                             "drill", "fixtureName", "fixtureU", "leftSpindle", "rightSpindle", "pinFirst",
                             "safeDistance", "tableXStart", "tableBorder", "homeU", "endX", "endU",
                             "startCommand", "autorunPath", "controllerPath", "password"}) {
        // A label is found by its control's name with Label added, as in drill and drillLabel. Its
        // buddy must be that control, since a shortcut in the label moves the focus there. A new
        // control has to follow this naming to pass.
        QWidget* control = child<QWidget>(&dialog, name);
        QVERIFY2(control->isVisible(), name);
        QVERIFY2(child<QLabel>(&dialog, (QByteArray(name) + "Label").constData())->buddy() == control, name);
    }
    // The machine type list exists with its three entries but stays hidden; child() finds hidden
    // widgets as well.
    QVERIFY(!child<QComboBox>(&dialog, "machineType")->isVisible());
    QCOMPARE(child<QComboBox>(&dialog, "machineType")->count(), 3);
    QCOMPARE(child<QLineEdit>(&dialog, "password")->text(), QString());
    QCOMPARE(child<QLineEdit>(&dialog, "password")->echoMode(), QLineEdit::Password);

    // Use End Y shows and hides the field and its label at once.
    auto* endY = child<QLineEdit>(&dialog, "endY");
    QVERIFY(!endY->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "endYUnit")->isVisible()); // no lone "in"
    // The check box writes to the session at once, without waiting for OK: useYPos is 1 after this
    // click and 0 after the next.
    child<QCheckBox>(&dialog, "useEndY")->click();
    QVERIFY(endY->isVisible());
    QVERIFY(child<QLabel>(&dialog, "endYLabel")->isVisible());
    QCOMPARE(endY->text(), QString("180.0000"));
    QCOMPARE(session.setup.useYPos, 1);
    child<QCheckBox>(&dialog, "useEndY")->click();
    QVERIFY(!endY->isVisible());
    QVERIFY(!child<QLabel>(&dialog, "endYUnit")->isVisible());
    QCOMPARE(session.setup.useYPos, 0);

    // A selection change stores the shown material first.
    child<QLineEdit>(&dialog, "materialWidth")->setText("9.5");
    // The order matters: were the second material loaded into the fields first, the 9.5 just typed
    // would be lost. Here it goes to materials[0], and then the fields show materials[1].
    child<QComboBox>(&dialog, "materialName")->setCurrentIndex(1);
    QCOMPARE(session.stringer.materials[0].width, 9.5f);
    QCOMPARE(child<QLineEdit>(&dialog, "materialThickness")->text(), QString("1.000"));

    // Delete with a name typed by hand deletes nothing and says so.
    QStringList messages;
    {
        // Lives only to the end of this block, so that it is gone before the vacuum check sets up
        // a script of its own.
        ModalScript script([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages << box->text();
                box->accept();
            }
        });
        // setEditText changes the text but not the current index, which is still 1. Deleting by
        // that index would remove the second material, although the user did not choose it.
        child<QComboBox>(&dialog, "materialName")->setEditText("TYPED BY HAND");
        child<QPushButton>(&dialog, "deleteMaterialButton")->click();
        QCOMPARE(session.stringer.materials.size(), size_t{2});

        // -2 in Routing: the message, the field keeps the text to mend and the dialog stays open.
        child<QComboBox>(&dialog, "materialName")->setCurrentIndex(0);
        child<QLineEdit>(&dialog, "routingFeed")->setText("-2");
        child<QPushButton>(&dialog, "okButton")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&dialog, "routingFeed")->text(), QString("-2"));
    }
    // Comparing the whole list checks the order too, and an extra message would fail as well.
    QCOMPARE(messages, (QStringList{"No material is selected. Choose the material to delete from the Name list.",
                                    "Routing Feed Rate must be a positive number."}));

    // The vacuum check opens the commands dialog.
    bool sawCommands = false;
    {
        ModalScript script([&](QWidget* modal) {
            if (auto* commands = qobject_cast<CVacuumZoneDlg*>(modal)) {
                // Becomes true only if the dialog opened and its first entry shows the M61 set at
                // the start.
                sawCommands = commands->entry(0)->text() == "M61";
                child<QPushButton>(commands, "cancelButton")->click();
            }
        });
        child<QCheckBox>(&dialog, "vacuumZones")->click();
    }
    QVERIFY(sawCommands);
    // Cancel in the commands dialog does not take back the check itself.
    QCOMPARE(session.setup.vac, 1);

    // With -2 still in the field, OK would be refused again and the dialog would not close.
    child<QLineEdit>(&dialog, "routingFeed")->setText("250"); // the refused field mended
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void SetupDlgTest::vacuumDialogFillsAndStoresInOrder()
{
    MachineSetup setup;
    // Starts at 1 to leave the first command empty. The others get M71 to M79, values that can be
    // told apart when checked below.
    for (size_t i = 1; i < kVacuumEntryCount; ++i)
        VacuumZoneCommand(setup, i) = "M" + std::to_string(70 + i);
    CVacuumZoneDlg dialog(setup);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // VACZONE1L empty: all ten open empty.
    for (size_t i = 0; i < kVacuumEntryCount; ++i)
        QCOMPARE(dialog.entry(i)->text(), QString());
    // Bottom to top: zone 1 lowest, the all-off commands at the top; left side on the left.
    auto top = [&](size_t i) { return dialog.entry(i)->mapTo(&dialog, QPoint(0, 0)).y(); };
    auto left = [&](size_t i) { return dialog.entry(i)->mapTo(&dialog, QPoint(0, 0)).x(); };
    // Even entries are the left side and odd ones the right: 0, 2, 4 and 6 are zones 1 to 4, and 8
    // is the left all-off command.
    QVERIFY(top(0) > top(2) && top(2) > top(4) && top(4) > top(6) && top(6) > top(8));
    QCOMPARE(top(0), top(1));
    QVERIFY(left(0) < left(1));

    // Four filled: four stored, the dialog stays open.
    for (size_t i = 0; i < 4; ++i)
        dialog.entry(i)->setText(QString("M%1").arg(60 + i));
    child<QPushButton>(&dialog, "okButton")->click();
    QVERIFY(dialog.isVisible());
    // Entries 0 and 3 went to the left of zone 1 and the right of zone 2. Entry 4 was empty, so
    // its M74 stayed, and so did the M79 of entry 9: an empty field does not wipe a stored
    // command.
    QCOMPARE(setup.vacZoneLeft[0], std::string("M60"));
    QCOMPARE(setup.vacZoneRight[1], std::string("M63"));
    QCOMPARE(setup.vacZoneLeft[2], std::string("M74"));
    QCOMPARE(setup.rightVacOff, std::string("M79"));

    // With the other six filled no entry is empty, and only now does OK close the dialog.
    for (size_t i = 4; i < kVacuumEntryCount; ++i)
        dialog.entry(i)->setText("OFF");
    child<QPushButton>(&dialog, "okButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(setup.rightVacOff, std::string("OFF"));
}

} // namespace torvelix

QTEST_MAIN(torvelix::SetupDlgTest)
#include "SetupDlgTest.moc"
