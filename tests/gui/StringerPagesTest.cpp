// The four stringer pages in the window, one data-driven test over them: their rows top
// to bottom, and the fields the window and the command line offer.

#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "PageCommand.h"
#include "shared/PageSession.h"
#include "StairPage.h"
#include "pages/StairPageController.h"
#include "support/ExampleShop.h"
#include "support/ShownSheet.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <set>

namespace torvelix {

using FieldSet = std::set<FieldId>;

} // namespace torvelix

// Needed so that a column of type FieldSet can be added and fetched in a data table. The macro
// specializes a Qt template, so it has to stand at global scope, which is why the namespace is
// closed around it and opened again.
Q_DECLARE_METATYPE(torvelix::FieldSet)

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

// Each test slot is paired with a slot of the same name ending in _data. Qt Test finds the pair by
// that name, runs the _data slot first, then runs the test once for each row it added. A rename
// must therefore change both. Every run builds its own shop folder, session and window, so no row
// sees what another one changed.
class StringerPagesTest : public QObject {
    Q_OBJECT

private slots:
    void rowsInOrderWithTheirLabels_data();
    void rowsInOrderWithTheirLabels();
    void commandLineOffersTheWindowsFields_data();
    void commandLineOffersTheWindowsFields();
    void aBadFieldKeepsTheSheetOnThePage_data();
    void aBadFieldKeepsTheSheetOnThePage();
    void shiftAndClearMoveTheFixture_data();
    void shiftAndClearMoveTheFixture();
};

// A page's expected rows are the shared head, its own fields in the middle, then the shared job
// rows. The order matters: Box lists the shift distance after the material length, MiterRise
// before it. A row added to a page must be added here too, because the test also compares the
// number of labels.
void StringerPagesTest::rowsInOrderWithTheirLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("rows"); // "name=Label:" top to bottom
    const QStringList head = {"stringerType=Stringer Types:", "material=Material Types:",
                              "fixture=Fixture Positions:"};
    const QStringList job = {"stringersToCut=Stringers To Cut:", "configurationFile=Configuration File:"};
    QTest::newRow("Box") << int(kBoxPage) << "boxPage"
                         << head + QStringList{"riserMaterial=Riser Material:", "rises=Number of Rises:",
                                               "riseHeight=Rise Height:", "roughCut=Rough Cut:",
                                               "topCut=Top Cut:", "topAllowance=Top Allowance:",
                                               "bottomCut=Bottom Cut:", "bottomAllowance=Bottom Allowance:",
                                               "offsetAmount=Offset Amount:", "shimAmount=Shim Amount:",
                                               "materialLength=Material Length Required:",
                                               "shiftDistance=Distance To Shift Stringer:"} + job;
    QTest::newRow("Open") << int(kOpenPage) << "openPage"
                          << head + QStringList{"rises=Number of Rises:", "riseHeight=Rise Height:",
                                                "roughCut=Rough Cut:", "topCut=Top Cut:",
                                                "topExtra=Top Extra Material:", "topAllowance=Top Allowance:",
                                                "bottomCut=Bottom Cut:", "bottomExtra=Bottom Extra Material:",
                                                "bottomAllowance=Bottom Allowance:",
                                                "materialLength=Material Length Required:"} + job;
    QTest::newRow("MiterRise") << int(kMiterRisePage) << "miterRisePage"
                               << head + QStringList{"rises=Number of Rises:", "riseHeight=Rise Height:",
                                                     "roughCut=Rough Cut:", "topCut=Top Cut:",
                                                     "topExtra=Top Extra Material:", "topAllowance=Top Allowance:",
                                                     "fixedTopWidth=Fixed Top Width:", "bottomCut=Bottom Cut:",
                                                     "bottomExtra=Bottom Extra Material:",
                                                     "bottomAllowance=Bottom Allowance:",
                                                     "shiftDistance=Distance To Shift Stringer:",
                                                     "materialLength=Material Length Required:"} + job;
    QTest::newRow("OpenRise") << int(kOpenRisePage) << "openRisePage"
                              << head + QStringList{"rises=Number of Rises:", "riseHeight=Rise Height:",
                                                    "roughCut=Rough Cut:", "clearance=Clearance:",
                                                    "topCut=Top Cut:", "topExtra=Top Extra Material:",
                                                    "topAllowance=Top Allowance:", "bottomCut=Bottom Cut:",
                                                    "bottomExtra=Bottom Extra Material:",
                                                    "bottomAllowance=Bottom Allowance:", "lander=Route For Lander:",
                                                    "materialLength=Material Length Required:"} + job;
}

// Builds the window on one page and walks the expected rows, checking each label's text, the
// control it belongs to and its height on the page.
void StringerPagesTest::rowsInOrderWithTheirLabels()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QStringList, rows);
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    // Set before the sheet is built, so that the window opens on the page under test.
    session.setup.lastPage = index;
    // Declared before the sheet so that it is destroyed after it; locals go in reverse order, and
    // the sheet is handed this object.
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    StairPage* shown = test::ShowSheetOn<StairPage>(sheet, page.toLatin1().constData());
    QVERIFY(shown);

    // Top to bottom as the page lists them, each label beside its own control (the Box
    // page's amounts are hidden until the bottom cut is "OPEN").
    int lastY = -1;
    // Starting from -1 lets a first label at Y 0 pass. An entry splits at its first equals sign:
    // "rises=Number of Rises:" gives the object name "rises", whose label is "risesLabel", and the
    // text "Number of Rises:".
    for (const QString& row : rows) {
        const QString name = row.section('=', 0, 0);
        auto* label = shown->findChild<QLabel*>(name + "Label");
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), row.section('=', 1));
        QCOMPARE(label->buddy(), shown->findChild<QWidget*>(name));
        // A hidden label has had its text and buddy checked by now; only its position is left out,
        // and lastY keeps the value of the last visible row.
        if (!label->isVisible())
            continue;
        // Heights are taken in the page's coordinates, so labels inside different containers can
        // be compared. The test is strict: two visible labels at the same height fail.
        QVERIFY2(label->mapTo(shown, QPoint(0, 0)).y() > lastY, qPrintable(name));
        lastY = label->mapTo(shown, QPoint(0, 0)).y();
    }
    // No row but these.
    QCOMPARE(shown->findChildren<QLabel*>(QRegularExpression("Label$")).size(), rows.size());
}

void StringerPagesTest::commandLineOffersTheWindowsFields_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("command");
    // The fields the operator enters in the window but the command line does not (it
    // places the stringer with --y-position), and the options every page command takes
    // that reach no field of this page.
    QTest::addColumn<FieldSet>("windowOnly");
    QTest::addColumn<FieldSet>("commandLineOnly");
    QTest::newRow("Box") << int(kBoxPage) << "boxPage" << "box" << FieldSet{FieldId::ShiftDistance}
                         << FieldSet{FieldId::TopExtra, FieldId::BottomExtra};
    QTest::newRow("Open") << int(kOpenPage) << "openPage" << "open" << FieldSet{} << FieldSet{};
    QTest::newRow("MiterRise") << int(kMiterRisePage) << "miterRisePage" << "miterrise"
                               << FieldSet{FieldId::ShiftDistance} << FieldSet{};
    QTest::newRow("OpenRise") << int(kOpenRisePage) << "openRisePage" << "openrise" << FieldSet{} << FieldSet{};
}

// Gathers the fields each side offers, takes each side's listed exceptions away and expects the
// remainders to be equal. A field added to only one side fails here until it is offered by the
// other or listed as an exception.
void StringerPagesTest::commandLineOffersTheWindowsFields()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, command);
    QFETCH(FieldSet, windowOnly);
    QFETCH(FieldSet, commandLineOnly);
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = index;
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    StairPage* shown = test::ShowSheetOn<StairPage>(sheet, page.toLatin1().constData());
    QVERIFY(shown);

    // The fields the window takes input in: its lists and the edits that are not only
    // read.
    FieldSet window;
    // The loop relies on StringerType and Lander bounding the field ids, with no gaps between; an
    // id placed outside that range would not be looked at. A null widget fails both casts and so
    // counts as not offered.
    for (int id = static_cast<int>(FieldId::StringerType); id <= static_cast<int>(FieldId::Lander); ++id) {
        QWidget* widget = shown->fieldWidget(static_cast<FieldId>(id));
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (qobject_cast<QComboBox*>(widget) || (edit && !edit->isReadOnly()))
            window.insert(static_cast<FieldId>(id));
    }
    // A set, so several options that reach one field count once.
    FieldSet commandLine;
    for (const auto& [option, field] : PageOptionFields(command.toStdString()))
        commandLine.insert(field);
    // Keeps the comparison from passing merely because nothing was found on the page.
    QVERIFY(!window.empty());

    FieldSet both;
    for (FieldId id : window)
        if (!windowOnly.count(id))
            both.insert(id);
    FieldSet offered;
    for (FieldId id : commandLine)
        if (!commandLineOnly.count(id))
            offered.insert(id);
    QVERIFY(both == offered);
    // An exception that neither side offers would drop out of the comparison above unnoticed.
    // These loops catch it: a window-only field must be in the window and not on the command line,
    // and the reverse for the other list.
    for (FieldId id : windowOnly)
        QVERIFY(window.count(id) && !commandLine.count(id));
    for (FieldId id : commandLineOnly)
        QVERIFY(commandLine.count(id) && !window.count(id));
}

// The page to go to must differ from the one shown, since setting the current index again would be
// no try to leave. The wording of the message differs between the pages, so it is given per row.
void StringerPagesTest::aBadFieldKeepsTheSheetOnThePage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("other"); // the page the operator tries to go to
    QTest::addColumn<QString>("message");
    QTest::newRow("Box") << int(kBoxPage) << "boxPage" << int(kOpenPage)
                         << "Top Allowance must be a positive number.";
    QTest::newRow("Open") << int(kOpenPage) << "openPage" << int(kBoxPage)
                          << "Top Allowance must be a positive number.";
    QTest::newRow("MiterRise") << int(kMiterRisePage) << "miterRisePage" << int(kBoxPage)
                               << "Top Allowance must be positive.";
    QTest::newRow("OpenRise") << int(kOpenRisePage) << "openRisePage" << int(kBoxPage)
                              << "Top Allowance must be positive.";
}

// Puts -1 in the top allowance and tries to change page twice, expecting a refusal each time, then
// mends the field and expects the change to go through.
void StringerPagesTest::aBadFieldKeepsTheSheetOnThePage()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(int, other);
    QFETCH(QString, message);
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = index;
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    StairPage* shown = test::ShowSheetOn<StairPage>(sheet, page.toLatin1().constData());
    QVERIFY(shown);
    shown->findChild<QLineEdit*>("topAllowance")->setText("-1");

    // Every message box the page shows is read and accepted: one a try to leave.
    QStringList said;
    // The message box holds up setCurrentIndex until it is answered, so the answer has to come
    // from a timer that fires while the box is open. It repeats every 20 ms because the second try
    // raises another box.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said << box->text();
            box->accept();
        }
    });
    accept.start(20);
    sheet.pages()->setCurrentIndex(other);
    // Comparing the whole list also proves that the box came once: a second box in the same try
    // would add a second entry.
    QCOMPARE(said, QStringList{message});
    QCOMPARE(sheet.pages()->currentIndex(), index);
    // The text stays for the operator to mend.
    QCOMPARE(shown->findChild<QLineEdit*>("topAllowance")->text(), QString("-1"));
    // A refused change must not reach the remembered page either.
    QCOMPARE(session.setup.lastPage, index);

    // Left again unmended, it is refused again.
    said.clear();
    sheet.pages()->setCurrentIndex(other);
    QCOMPARE(said, QStringList{message});
    QCOMPARE(sheet.pages()->currentIndex(), index);

    // -1 is refused while 0 is let through, so zero counts as a valid allowance.
    shown->findChild<QLineEdit*>("topAllowance")->setText("0");
    // Mended, it may be left.
    said.clear();
    sheet.pages()->setCurrentIndex(other);
    QCOMPARE(sheet.pages()->currentIndex(), other);
    QCOMPARE(session.setup.lastPage, other);
    QVERIFY(said.isEmpty());
}

// Only these two pages have a row for the shift distance.
void StringerPagesTest::shiftAndClearMoveTheFixture_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<float>("distance");
    QTest::newRow("Box") << int(kBoxPage) << "boxPage" << 24.0f;
    QTest::newRow("MiterRise") << int(kMiterRisePage) << "miterRisePage" << 12.0f;
}

// Shifts the fixture by a typed distance, then clears it, reading the result from the session's
// list of positions for that page.
void StringerPagesTest::shiftAndClearMoveTheFixture()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(float, distance);
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = index;
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    StairPage* shown = test::ShowSheetOn<StairPage>(sheet, page.toLatin1().constData());
    QVERIFY(shown);
    auto* shift = shown->findChild<QPushButton*>("shiftStringerButton");
    auto* clear = shown->findChild<QPushButton*>("clearYPositionButton");
    auto* back = shown->findChild<QPushButton*>("returnStringerButton");
    QVERIFY(shift && clear && back);
    QVERIFY(shift->isVisible() && clear->isVisible());
    QVERIFY(!back->isVisible()); // the job is the operator's own, not a batch record's

    // A reference, so the checks below see what the clicks write. Each page has its own list, and
    // a row for a third page would need its own choice here.
    std::vector<float>& positions = index == kBoxPage ? session.pages.boxFixtureY : session.pages.miterFixtureY;
    const auto fixture = static_cast<size_t>(shown->controller().job().fixture);
    // Copied before any click as the base for both checks. With an own Y of 12 and a distance of
    // 24, a shift must give 36 and a clear must bring back 12, not 0.
    const float ownY = session.stringer.fixtures.at(fixture).y;
    QCOMPARE(positions.at(fixture), ownY); // the page starts at the fixture's own Y
    // The distance offers the length of the stringer on the page.
    auto* shiftDistance = shown->findChild<QLineEdit*>("shiftDistance");
    QCOMPARE(shiftDistance->text(), shown->findChild<QLineEdit*>("materialLength")->text());

    const QString typed = QString::number(static_cast<double>(distance));
    shiftDistance->setText(typed);
    QTest::mouseClick(shift, Qt::LeftButton);
    QCOMPARE(positions.at(fixture), ownY + distance);
    // The typed distance must survive the shift and not be replaced by the offered material
    // length.
    QCOMPARE(shiftDistance->text(), typed);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(positions.at(fixture), ownY);
}

} // namespace torvelix

// Supplies a main that creates the application object the widgets need. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(torvelix::StringerPagesTest)
#include "StringerPagesTest.moc"
