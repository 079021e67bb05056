#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "OpenPage.h"
#include "check/CheckReport.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "check/ProgramCheck.h"
#include "preview/PreviewRecorder.h"
#include "shared/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace torvelix {

using test::ReadExampleShop;
using test::TempDir;

class TwoSettingsFlowTest : public QObject {
    Q_OBJECT

private slots:
    void aStringerLongerThanTheTableIsCutInTwoSettingsInTurn();
};

namespace {

void enter(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The extent along the table of the feed moves (and of the board outlines) the preview
// holds: what the Toolpath view draws.
struct Drawn {
    double feedLo = 1e9, feedHi = -1e9, boardLo = 1e9, boardHi = -1e9;
    int feeds = 0;
};

Drawn drawn(PreviewRecorder& recorder)
{
    Drawn d;
    PreviewRecord r;
    recorder.setReposition();
    for (size_t i = 0; recorder.read(r, i); ++i) {
        const double lo = std::min(r.startY, r.endY), hi = std::max(r.startY, r.endY);
        if (r.kind == kPreviewFeed || r.kind == kPreviewCutoff || r.kind == kPreviewMiter) {
            ++d.feeds;
            d.feedLo = std::min(d.feedLo, lo);
            d.feedHi = std::max(d.feedHi, hi);
        } else if (r.kind == kPreviewOutline || r.kind == kPreviewOutlineSingle) {
            d.boardLo = std::min(d.boardLo, lo);
            d.boardHi = std::max(d.boardHi, hi);
        }
    }
    recorder.setReposition();
    return d;
}

std::string firstLine(const std::filesystem::path& file)
{
    const std::string text = TempDir::ReadWhole(file);
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

// The Open page with a 16-rise stringer: the board message and the offer; chosen, the Run
// writes setting 1 (never setting 2 first), the page then says how to slide the board and
// the next Run writes setting 2; a third Run asks before it starts again from setting 1,
// and a changed job starts again from setting 1.
void TwoSettingsFlowTest::aStringerLongerThanTheTableIsCutInTwoSettingsInTurn()
{
    TempDir dir;
    PageSession session;
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = kOpenPage;
    session.setup.runAction = 0;
    WindowCalls windowCalls;
    CMainSheet sheet(session, windowCalls);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<COpenPage*>("openPage");
    QVERIFY(page);
    auto* panel = page->findChild<QGroupBox*>("twoSettings");
    auto* board = page->findChild<QLabel*>("twoSettingsBoard");
    auto* choose = page->findChild<QCheckBox*>("twoSettingsChoose");
    auto* next = page->findChild<QLabel*>("twoSettingsNext");
    auto* run = page->findChild<QPushButton*>("runButton");
    QVERIFY(panel && board && choose && next && run);
    QVERIFY(!panel->isVisible()); // the example job fits the table

    enter(page->findChild<QLineEdit*>("rises"), "16");
    enter(page->findChild<QLineEdit*>("riseHeight"), "7.375");
    enter(page->findChild<QLineEdit*>("roughCut"), "10.25");
    QTRY_VERIFY(panel->isVisible());
    QVERIFY2(board->text().startsWith("This stringer needs 211.128 in of board; the table holds 190.000 in above the "
                                      "fixture"),
             qPrintable(board->text()));
    QVERIFY(board->text().endsWith("It can be cut in two settings."));
    QVERIFY(!next->isVisible());
    // Before the choice the window shows the one program, which leaves the table.
    auto* checkLine = sheet.findChild<QLabel*>("checkStatus");
    QVERIFY(checkLine);
    const double tableEnd = SessionCheckShop(session).maxY;
    QVERIFY2(checkLine->text().startsWith("Check: ") && checkLine->text().contains("This stringer needs 211.128 in"),
             qPrintable(checkLine->text()));
    const Drawn whole = drawn(session.recorder);
    QVERIFY(whole.feedHi > tableEnd + 1.0);
    choose->click(); // as a click on it (the form scrolls it into view first)
    QVERIFY(choose->isChecked());
    QVERIFY(next->isVisible());
    QVERIFY2(next->text().startsWith("Setting 1 of 2"), qPrintable(next->text()));
    QTRY_COMPARE(run->text(), QString("Run Setting 1"));
    // Chosen, the check line, the Toolpath view and the run time are setting 1's: the
    // program the Run writes next, on the table, over the boards where they lie.
    QVERIFY2(checkLine->text().startsWith(QString::fromUtf8("Setting 1 of 2 \u2014 Check: OK \u2014 ")),
             qPrintable(checkLine->text()));
    const std::optional<NextProgram>& setting1 = page->controller().nextProgram();
    QVERIFY(setting1 && setting1->setting == 1);
    QVERIFY(setting1->text.rfind("[Setting 1 of 2. Then: Slide the boards 26.000 in", 0) == 0);
    QVERIFY(session.check && session.check->ok());
    QCOMPARE(page->findChild<QLabel*>("runTimeFigure")->text().toStdString(),
             FormatRunTime(CheckProgram(setting1->text, SessionCheckShop(session)).figures.runSeconds));
    const Drawn first = drawn(session.recorder);
    QVERIFY(first.feeds > 0);
    QVERIFY2(first.feedHi <= tableEnd + 0.001, qPrintable(QString::number(first.feedHi)));
    QCOMPARE(first.boardLo, whole.boardLo);
    QCOMPARE(first.boardHi, whole.boardHi);
    const std::string setting1Text = setting1->text;

    // The first Run writes setting 1, whatever else was asked, where a Run writes: the
    // very text the window showed checked.
    run->click();
    QTRY_VERIFY(!session.pages.autoOutputName.empty());
    const std::filesystem::path program =
        std::filesystem::path(session.setup.controllerPath) / session.pages.autoOutputName;
    QVERIFY(std::filesystem::is_regular_file(program));
    QVERIFY2(firstLine(program).rfind("[Setting 1 of 2. Then: Slide the boards 26.000 in", 0) == 0,
             firstLine(program).c_str());
    QVERIFY(TempDir::ReadWhole(program) == setting1Text);
    // (The page's job is a pair: two boards, a hole and a dowel each.)
    QCOMPARE(next->text(), QString("Setting 2 of 2: slide the boards 26.000 in toward the table's foot, their edges "
                                   "against the pins, until the drilled holes sit over the dowels at Y 12.000. Then "
                                   "Run writes setting 2."));
    QVERIFY(!choose->isEnabled()); // the flow under way
    QCOMPARE(run->text(), QString("Run Setting 2"));
    // The window now shows the program the next Run writes: setting 2's, clean, its moves
    // and the boards where they lie after the 26-in slide toward the table's foot.
    QVERIFY(session.check && session.check->ok());
    QVERIFY2(checkLine->text().startsWith(QString::fromUtf8("Setting 2 of 2 \u2014 Check: OK \u2014 ")),
             qPrintable(checkLine->text()));
    const std::optional<NextProgram>& setting2 = page->controller().nextProgram();
    QVERIFY(setting2 && setting2->setting == 2);
    const Drawn second = drawn(session.recorder);
    QVERIFY(second.feeds > 0);
    QVERIFY(second.feedHi <= tableEnd + 0.001);
    QVERIFY(std::abs(second.boardLo - (whole.boardLo - 26.0)) < 1e-3);
    QVERIFY(std::abs(second.boardHi - (whole.boardHi - 26.0)) < 1e-3);
    const std::string setting2Text = setting2->text;
    // Another page visited meanwhile changes nothing of this stringer: setting 2 is still
    // the next, of the plan setting 1 was cut by.
    sheet.pages()->setCurrentIndex(kMiterRisePage);
    sheet.pages()->setCurrentIndex(kOpenPage);
    QTRY_COMPARE(run->text(), QString("Run Setting 2"));
    QVERIFY(checkLine->text().startsWith(QString::fromUtf8("Setting 2 of 2 \u2014 Check: OK")));
    QVERIFY(page->controller().nextProgram() && page->controller().nextProgram()->text == setting2Text);

    run->click();
    QTRY_VERIFY(firstLine(program).rfind("[Setting 2 of 2: Slide the boards 26.000 in", 0) == 0);
    QVERIFY(TempDir::ReadWhole(program) == setting2Text);
    QCOMPARE(next->text(), QString("Both settings are written."));
    QCOMPARE(run->text(), QString("Run Again"));

    // Not the same setting twice unasked: the next Run asks, and No writes nothing.
    const std::string written = TempDir::ReadWhole(program);
    QString asked;
    test::ModalScript no([&asked](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = box->text();
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
        }
    });
    run->click();
    QTRY_VERIFY(!asked.isEmpty());
    QCOMPARE(asked, QString("Both settings of this stringer are written. Cut it again, from setting 1?"));
    QCOMPARE(TempDir::ReadWhole(program), written);
    QCOMPARE(next->text(), QString("Both settings are written."));

    // A changed job: its setting 1 comes first again, with its own slide.
    enter(page->findChild<QLineEdit*>("rises"), "17");
    QTRY_VERIFY(next->text().startsWith("Setting 1 of 2"));
    QVERIFY(choose->isEnabled());
    run->click();
    QTRY_VERIFY(firstLine(program).rfind("[Setting 1 of 2. Then: Slide the boards ", 0) == 0);
    QVERIFY(firstLine(program).find("Slide the boards 26.000 in") == std::string::npos);
}

} // namespace torvelix

QTEST_MAIN(torvelix::TwoSettingsFlowTest)
#include "TwoSettingsFlowTest.moc"
