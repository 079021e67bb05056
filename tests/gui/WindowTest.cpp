#include "CBoxConfigDlg.h"
#include "BoxPage.h"
#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "CPasswordDlg.h"
#include "CPreviewCanvas.h"
#include "CPreviewWnd.h"
#include "shared/PageSession.h"
#include "CSetupDlg.h"
#include "pages/StairPageController.h"
#include "settings/SettingsLifecycle.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <memory>

namespace torvelix {

using test::ModalScript;
using test::ReadExampleShop;
using test::TempDir;
using test::child;
using test::chooseFile;

// The main window as an operator meets it: what it keeps, what it says, what it refuses.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void escLeavesTheWindowOpen();
    void thePreviewTakesTheSpaceTheWindowGains();
    void theWindowFitsA1024By768Screen();
    void runSaysWhatItWroteUntilTheNextAction();
    void aFieldThatDoesNotReadClearsTheFiguresAndHoldsRun();
    void cancelInAConfigurationDialogChangesNothing();
    void readOnlyFieldsAreSkippedByTab();
    void figuresCarryTheirUnits();
    void setupFitsTheScreenWithOkInView();
    void previewZoomsAboutTheCursorAndFits();
    void exportAndPrintSayWhatTheyWroteAndWhere();
    void labelActionsAreOffWhileLabelsAre();
    void keysRunConfigureSetupAndClose();
};

namespace {

void openShop(TempDir& dir, PageSession& session)
{
    QVERIFY(ReadExampleShop(dir, session));
    session.setup.lastPage = kBoxPage;
}

// The example shop in a folder of its own, read as the window reads it at start, and the
// window on it, not yet shown (some tests size it first).
struct ExampleWindow {
    TempDir dir;
    PageSession session;
    WindowCalls windowCalls; // outlives the sheet
    std::unique_ptr<CMainSheet> sheet;

    ExampleWindow()
    {
        openShop(dir, session);
        sheet = std::make_unique<CMainSheet>(session, windowCalls);
    }
};

} // namespace

void WindowTest::initTestCase()
{
    // The window's remembered size goes to a test location, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void WindowTest::escLeavesTheWindowOpen()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // From the window and from a field of a page alike.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QVERIFY(sheet.isVisible());
    QLineEdit* rise = child<QLineEdit>(&sheet, "riseHeight");
    rise->setFocus();
    QTest::keyClick(rise, Qt::Key_Escape);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.result(), 0);
    // The Close button still closes it, without a question.
    child<QPushButton>(&sheet, "closeButton")->click();
    QVERIFY(!sheet.isVisible());
}

void WindowTest::thePreviewTakesTheSpaceTheWindowGains()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.resize(1000, 700);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QSplitter* splitter = sheet.splitter();
    QCOMPARE(splitter->widget(1), static_cast<QWidget*>(sheet.preview()));
    // The form's column (the pages in their scroll area) keeps its width.
    QWidget* form = splitter->widget(0);
    QVERIFY(form->isAncestorOf(sheet.pages()));
    const int formBefore = form->width();
    const QSize canvasBefore = sheet.preview()->canvas()->size();
    sheet.resize(1400, 900);
    QTRY_VERIFY(sheet.preview()->canvas()->width() >= canvasBefore.width() + 350);
    QVERIFY(sheet.preview()->canvas()->height() >= canvasBefore.height());
    QCOMPARE(form->width(), formBefore);
}

// On a 1024x768 screen (less a title bar and a panel) the whole window fits: the
// tallest page scrolls rather than pushing the preview's legend, the check line, the
// status line and Close off the bottom.
void WindowTest::theWindowFitsA1024By768Screen()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (int page = 0; page < sheet.pages()->count(); ++page) {
        sheet.pages()->setCurrentIndex(page);
        const QSize least = sheet.minimumSizeHint().expandedTo(sheet.minimumSize());
        QVERIFY2(least.width() <= 1024 && least.height() <= 768 - 80,
                 qPrintable(QString("page %1 needs %2 x %3").arg(page).arg(least.width()).arg(least.height())));
    }
    sheet.resize(1024, 768 - 80);
    QTRY_COMPARE(sheet.height(), 768 - 80);
    QWidget* close = child<QPushButton>(&sheet, "closeButton");
    QVERIFY(close->mapTo(&sheet, QPoint(0, close->height())).y() <= sheet.height());
    auto* checkLine = sheet.findChild<QLabel*>("checkStatus");
    QVERIFY(checkLine->mapTo(&sheet, QPoint(0, checkLine->height())).y() <= sheet.height());
}

// Text that is no number (or beyond the field's range) in Rise Height: the figures, the
// material length and the check line go, the field's message shows under the figures,
// Run is held; the field keeps the operator's text, and the settings saved at exit keep
// the last rise that read. Mending the field brings everything back.
void WindowTest::aFieldThatDoesNotReadClearsTheFiguresAndHoldsRun()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    sheet.pages()->setCurrentWidget(page);
    QLineEdit* rise = child<QLineEdit>(page, "riseHeight");
    QLineEdit* length = child<QLineEdit>(page, "materialLength");
    auto* totalRise = page->findChild<QLabel*>("totalRiseFigure");
    auto* message = page->findChild<QLabel*>("fieldMessage");
    auto* checkLine = sheet.findChild<QLabel*>("checkStatus");
    QPushButton* run = child<QPushButton>(page, "runButton");
    const float lastGood = page->controller().job().riseHeight;
    QVERIFY(!length->text().isEmpty());
    QVERIFY(!checkLine->text().isEmpty());

    // Leaving the field may also say why in a box (a number beyond its range); it is
    // closed, and the page still shows the field's state.
    QStringList boxes;
    ModalScript script([&boxes](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            boxes << box->text();
        modal->close();
    });
    for (const char* text : {"abc", "7 9/8", "99999"}) {
        rise->setText(text);
        emit rise->editingFinished();
        QVERIFY2(message->isVisible(), text);
        QVERIFY2(message->text().contains("Rise Height"), qPrintable(message->text()));
        QVERIFY(!run->isEnabled());
        QCOMPARE(length->text(), QString());
        QCOMPARE(totalRise->text(), QString("\u2014"));
        QCOMPARE(checkLine->text(), QString());
        QCOMPARE(rise->text(), QString(text)); // the operator's text stays to be mended
        QCOMPARE(page->controller().job().riseHeight, lastGood);
    }

    // Closing now saves the last rise that read, never a 0 made from the text.
    SaveSettings(window.session);
    PageSession reread;
    QVERIFY(ReadSettings(reread, window.dir.path()).ok);
    QCOMPARE(reread.pages.box.riseHeight, lastGood);

    rise->setText("7 1/4");
    emit rise->editingFinished();
    QVERIFY(message->isHidden());
    QVERIFY(run->isEnabled());
    QVERIFY(!length->text().isEmpty());
    QCOMPARE(totalRise->text().right(3), QString(" in"));
    QVERIFY(checkLine->text().startsWith("Check: "));
    QCOMPARE(page->controller().job().riseHeight, 7.25f);
}

void WindowTest::runSaysWhatItWroteUntilTheNextAction()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    const std::filesystem::path program = window.dir / "stringer.tap";
    bool runWasUnderWay = false;
    {
        ModalScript script([&](QWidget* modal) {
            runWasUnderWay = sheet.runInProgress();
            if (!chooseFile(modal, program))
                modal->close();
        });
        child<QPushButton>(page, "runButton")->click();
    }
    QVERIFY(std::filesystem::exists(program));
    QVERIFY(!sheet.runInProgress());
    const StairJob& job = page->controller().job();
    const QString expected = QString("Wrote stringer.tap \u2014 %1 rises, %2 in, check OK")
                                 .arg(job.rises)
                                 .arg(child<QLineEdit>(page, "materialLength")->text());
    QCOMPARE(sheet.statusBar()->currentMessage(), expected);
    // The run time beside the material length is the one the check line under the
    // preview gives ("Check: OK — 4 min 12 s, ...").
    const QString checkLine = sheet.findChild<QLabel*>("checkStatus")->text();
    const QRegularExpressionMatch time = QRegularExpression("^Check: OK \u2014 ([^,]+),").match(checkLine);
    QVERIFY2(time.hasMatch(), qPrintable(checkLine));
    QCOMPARE(page->findChild<QLabel*>("runTimeFigure")->text(), time.captured(1));

    // The next action clears it.
    sheet.showNormal();
    QLineEdit* rise = child<QLineEdit>(page, "riseHeight");
    rise->setText("7.250");
    emit rise->editingFinished();
    QCOMPARE(sheet.statusBar()->currentMessage(), QString());
}

void WindowTest::cancelInAConfigurationDialogChangesNothing()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    const BoxConstruction before = window.session.stringer.box;
    const float routeRadius = window.session.stringer.bits.boxRouteRadius;
    for (const bool ok : {false, true}) {
        bool seen = false;
        ModalScript script([&](QWidget* modal) {
            auto* dialog = qobject_cast<CBoxConfigDlg*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            seen = true;
            // A tick and a cut type change store at once inside the dialog.
            child<QCheckBox>(dialog, "useShortRiseCorrection")->click();
            child<QLineEdit>(dialog, "routeDiameter")->setText("0.75");
            child<QPushButton>(dialog, ok ? "okButton" : "cancelButton")->click();
        });
        child<QPushButton>(page, "configurationButton")->click();
        QVERIFY(seen);
        if (!ok) {
            QCOMPARE(window.session.stringer.box.useShortRiseCorrection, before.useShortRiseCorrection);
            QCOMPARE(window.session.stringer.bits.boxRouteRadius, routeRadius);
        } else {
            // OK keeps what the dialog took.
            QCOMPARE(window.session.stringer.box.useShortRiseCorrection, before.useShortRiseCorrection == 0 ? 1 : 0);
            QCOMPARE(window.session.stringer.bits.boxRouteRadius, 0.375f);
        }
    }
}

void WindowTest::readOnlyFieldsAreSkippedByTab()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    for (const char* name : {"materialLength", "configurationFile"}) {
        QLineEdit* edit = child<QLineEdit>(page, name);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        // It looks like the window behind it, not like a field to type into.
        QCOMPARE(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window));
    }
    // Tab from the last edit shown before the length goes past it to the next edit.
    QLineEdit* allowance = child<QLineEdit>(page, "bottomAllowance");
    allowance->setFocus();
    QTest::keyClick(allowance, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(page, "shiftDistance")));
}

void WindowTest::figuresCarryTheirUnits()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* page = sheet.findChild<CBoxPage*>("boxPage");
    QLineEdit* rises = child<QLineEdit>(page, "rises");
    QLineEdit* rise = child<QLineEdit>(page, "riseHeight");
    QLineEdit* run = child<QLineEdit>(page, "roughCut");
    rises->setText("12");
    emit rises->editingFinished();
    rise->setText("7.500");
    emit rise->editingFinished();
    run->setText("10.000");
    emit run->editingFinished();
    QVERIFY(!child<QLineEdit>(page, "materialLength")->text().isEmpty());
    // 12 rises of 7.5 over 11 treads of 10: 90 up, 110 along, 36.87 degrees, 142.127 on the pitch.
    QCOMPARE(child<QLabel>(page, "totalRiseFigure")->text(), QString("90.000 in"));
    QCOMPARE(child<QLabel>(page, "totalRunFigure")->text(), QString("110.000 in"));
    QCOMPARE(child<QLabel>(page, "pitchFigure")->text(), QString("36.87\u00b0"));
    QCOMPARE(child<QLabel>(page, "pitchLengthFigure")->text(), QString("142.127 in"));
    // Every length field names its unit beside it.
    for (const char* name : {"riseHeight", "roughCut", "topAllowance", "bottomAllowance", "materialLength"})
        QCOMPARE(child<QLabel>(page, (std::string(name) + "Unit").c_str())->text(), QString("in"));
}

void WindowTest::setupFitsTheScreenWithOkInView()
{
    TempDir dir;
    PageSession session;
    openShop(dir, session);
    CSetupDlg dialog(session);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    QVERIFY(dialog.frameGeometry().height() <= screen.height());
    QVERIFY(dialog.width() <= screen.width());
    for (const char* name : {"okButton", "cancelButton"}) {
        QPushButton* button = child<QPushButton>(&dialog, name);
        QVERIFY(button->isVisible());
        const QRect where(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        QVERIFY2(dialog.rect().contains(where), name);
    }
    // The fields past the bottom are reached by scrolling.
    QVERIFY(dialog.findChild<QCheckBox*>("printLabels"));

    // The password dialog is wide enough for its title.
    CPasswordDlg password(session);
    QVERIFY(password.minimumWidth() > password.fontMetrics().horizontalAdvance(password.windowTitle()));
}

void WindowTest::previewZoomsAboutTheCursorAndFits()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.resize(1100, 760);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    CPreviewCanvas* canvas = sheet.preview()->canvas();
    const PreviewGeometry& geometry = canvas->geometry();
    // The table fills the panel at first: the panel's shape, the table centred in it.
    const PreviewView table = TableView(window.session.setup);
    QVERIFY(geometry.view().left <= table.left + 1e-6 && geometry.view().right >= table.right - 1e-6);
    QVERIFY(geometry.view().bottom <= table.bottom + 1e-6 && geometry.view().top >= table.top - 1e-6);

    // A wheel notch zooms about the cursor: the table point there stays there.
    const QPointF at(canvas->width() * 0.3, canvas->height() * 0.6);
    const TablePoint before = canvas->tablePointAt(at);
    const double scale = geometry.scale();
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    QCOMPARE(canvas->fit(), CPreviewCanvas::Fit::Free);
    QVERIFY(geometry.scale() > scale * 1.2);
    const TablePoint after = canvas->tablePointAt(at);
    QVERIFY(std::abs(after.x - before.x) < 1e-6 && std::abs(after.y - before.y) < 1e-6);
    // The tooltip names the point in table inches.
    QCOMPARE(canvas->coordinateText(at),
             QString::fromStdString(CFormat("X %.3f in, Y %.3f in", before.x, before.y)));

    // A second notch, out and at another point, keeps the point under that cursor.
    const QPointF elsewhere(canvas->width() * 0.7, canvas->height() * 0.25);
    const TablePoint underElsewhere = canvas->tablePointAt(elsewhere);
    const double zoomedIn = geometry.scale();
    QWheelEvent wheelOut(elsewhere, canvas->mapToGlobal(elsewhere), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheelOut);
    QVERIFY(std::abs(geometry.scale() - zoomedIn / 1.25) < 1e-9 * zoomedIn);
    const TablePoint outAt = canvas->tablePointAt(elsewhere);
    QVERIFY2(std::abs(outAt.x - underElsewhere.x) < 1e-6 && std::abs(outAt.y - underElsewhere.y) < 1e-6,
             qPrintable(QString("X %1 Y %2 under the cursor, was X %3 Y %4")
                            .arg(outAt.x).arg(outAt.y).arg(underElsewhere.x).arg(underElsewhere.y)));

    // A drag moves the drawing with the cursor: the table point grabbed is under the
    // cursor where it lets go, and the point now under the grab's pixel is another.
    const QPoint grab = at.toPoint();
    const QPoint drop = grab + QPoint(40, 25);
    const TablePoint grabbed = canvas->tablePointAt(grab);
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, grab + QPoint(15, 10));
    QTest::mouseMove(canvas, drop);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, drop);
    QCOMPARE(canvas->fit(), CPreviewCanvas::Fit::Free);
    const TablePoint dropped = canvas->tablePointAt(drop);
    QVERIFY2(std::abs(dropped.x - grabbed.x) < 1e-6 && std::abs(dropped.y - grabbed.y) < 1e-6,
             qPrintable(QString("X %1 Y %2 under the cursor after the drag, X %3 Y %4 grabbed")
                            .arg(dropped.x).arg(dropped.y).arg(grabbed.x).arg(grabbed.y)));
    const TablePoint left = canvas->tablePointAt(grab);
    // The drawing moved 40 pixels across and 25 down: that much table lies between.
    QVERIFY(std::abs(std::hypot(left.x - grabbed.x, left.y - grabbed.y) - std::hypot(40.0, 25.0) / geometry.scale())
            < 1e-6);
    // Moving without a button held pans nothing.
    QTest::mouseMove(canvas, grab);
    const TablePoint still = canvas->tablePointAt(drop);
    QVERIFY(std::abs(still.x - grabbed.x) < 1e-6 && std::abs(still.y - grabbed.y) < 1e-6);

    // Fit Stringer shows the stringer larger than the table view did; Fit Table goes back.
    child<QPushButton>(sheet.preview(), "fitStringerButton")->click();
    QCOMPARE(canvas->fit(), CPreviewCanvas::Fit::Stringer);
    QVERIFY(geometry.scale() > scale);
    child<QPushButton>(sheet.preview(), "fitTableButton")->click();
    QCOMPARE(geometry.scale(), scale);
    // The legend names each kind of line.
    QCOMPARE(child<QLabel>(sheet.preview(), "legend4")->text(), QString("Pins"));
}

// Export Drawing and Print answer in the status line with what they wrote and where;
// the print preview opens with its whole toolbar (Print with it) in view.
void WindowTest::exportAndPrintSayWhatTheyWroteAndWhere()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QWidget* page = sheet.pages()->currentWidget();
    const std::filesystem::path svg = window.dir / "box.svg";
    {
        ModalScript script([&](QWidget* modal) { QVERIFY(chooseFile(modal, svg)); });
        child<QPushButton>(page, "exportDrawingButton")->click();
    }
    QVERIFY(std::filesystem::exists(svg));
    QCOMPARE(sheet.statusBar()->currentMessage(),
             QString("Exported the drawing to %1").arg(QString::fromStdString(svg.string())));

    // Printed to a PDF file (no printer here): the preview's Print, then its print dialog.
    const std::filesystem::path pdf = window.dir / "printed.pdf";
    bool previewFits = false;
    {
        ModalScript script([&](QWidget* modal) {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                auto* tools = preview->findChild<QToolBar*>();
                QVERIFY(tools);
                const int room = std::min(tools->sizeHint().width(),
                                          preview->screen()->availableGeometry().width() - 60);
                previewFits = tools->width() >= room;
                // The toolbar's last action is Print.
                QList<QAction*> actions = tools->actions();
                QVERIFY(!actions.isEmpty());
                // Pressed after this answer returns: its print dialog is the next window.
                QTimer::singleShot(0, actions.last(), &QAction::trigger);
            } else if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
                print->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
                if (auto* name = print->findChild<QLineEdit*>("filename"))
                    name->setText(QString::fromStdString(pdf.string()));
                print->accept();
            } else {
                modal->close();
            }
        });
        child<QPushButton>(page, "printDrawingButton")->click();
    }
    QVERIFY(previewFits);
    QVERIFY(std::filesystem::exists(pdf));
    QCOMPARE(sheet.statusBar()->currentMessage(),
             QString("Printed the drawing to %1").arg(QString::fromStdString(pdf.string())));
}

// The example shop prints no labels: Print Labels and Save Labels as PDF are offered
// only once Setup turns labels on, and say why until then.
void WindowTest::labelActionsAreOffWhileLabelsAre()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QCOMPARE(window.session.setup.printLabels, 0);
    sheet.pages()->setCurrentIndex(kBatchPage);
    QWidget* batch = sheet.pages()->currentWidget();
    for (const char* name : {"printLabelsButton", "saveLabelsPdfButton"}) {
        auto* action = child<QPushButton>(batch, name);
        QVERIFY2(!action->isEnabled(), name);
        QCOMPARE(action->toolTip(), QString("Labels are off: turn on Print Labels in Setup, then run the layout."));
    }
    // Labels turned on (as Setup does) and the page shown again: both are offered.
    window.session.setup.printLabels = 1;
    sheet.pages()->setCurrentIndex(kBoxPage);
    sheet.pages()->setCurrentIndex(kBatchPage);
    for (const char* name : {"printLabelsButton", "saveLabelsPdfButton"}) {
        auto* action = child<QPushButton>(batch, name);
        QVERIFY2(action->isEnabled(), name);
        QCOMPARE(action->toolTip(), QString());
    }
}

// Ctrl+K opens the shown page's configuration, Ctrl+, Setup, Ctrl+R runs the page and
// Ctrl+Q closes the window; each button's tooltip names its keys, and a field whose
// meaning its label does not give says it in a tooltip.
void WindowTest::keysRunConfigureSetupAndClose()
{
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QStringList opened;
    ModalScript script([&](QWidget* modal) {
        opened << modal->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        } else {
            modal->close();
        }
    });
    struct Case {
        int page;
        QKeySequence keys;
        const char* dialog;
    } cases[] = {
        {kBoxPage, QKeySequence(Qt::CTRL | Qt::Key_K), "boxConfigDialog"},
        {kOpenRisePage, QKeySequence(Qt::CTRL | Qt::Key_K), "openRiseConfigDialog"},
        {kOpenPage, QKeySequence(Qt::CTRL | Qt::Key_Comma), "setupDialog"},
    };
    for (const Case& c : cases) {
        sheet.pages()->setCurrentIndex(c.page);
        opened.clear();
        sheet.activateWindow(); // the window again after the last dialog closed
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        QTest::keySequence(&sheet, c.keys);
        QTRY_COMPARE(opened, QStringList{c.dialog});
    }
    QVERIFY(child<QPushButton>(sheet.pages()->currentWidget(), "setupButton")->toolTip().contains("Ctrl+,"));
    QVERIFY(child<QPushButton>(&sheet, "closeButton")->toolTip().contains("Ctrl+Q"));
    QVERIFY(!child<QLineEdit>(sheet.pages()->currentWidget(), "stringersToCut")->toolTip().isEmpty());

    // Ctrl+R runs the Open page (the example shop writes beside its settings).
    sheet.pages()->setCurrentIndex(kOpenPage);
    QVERIFY(child<QPushButton>(sheet.pages()->currentWidget(), "runButton")->toolTip().contains("Ctrl+R"));
    std::filesystem::remove(window.dir / "stringer.tap");
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::keySequence(&sheet, QKeySequence(Qt::CTRL | Qt::Key_R));
    QTRY_VERIFY(std::filesystem::exists(window.dir / "stringer.tap"));
    QVERIFY(sheet.isVisible() || window.session.setup.runAction != 0);
    if (!sheet.isVisible())
        sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::keySequence(&sheet, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY(!sheet.isVisible());
}

} // namespace torvelix

QTEST_MAIN(torvelix::WindowTest)
#include "WindowTest.moc"
