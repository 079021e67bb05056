// The stringer pages' forms at any splitter position: whole across their width, scrolled
// only up and down under page tabs that stay in view.

#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "pages/StairPageController.h"
#include "support/ExampleShop.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace torvelix {

using test::child;
using test::TempDir;

class FormFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void theFormStaysWholeAtANarrowSplitter();
};

namespace {

// The example shop's window, not yet shown.
struct ExampleWindow {
    TempDir dir;
    PageSession session;
    WindowCalls windowCalls; // outlives the sheet
    std::unique_ptr<CMainSheet> sheet;

    ExampleWindow()
    {
        if (!test::ReadExampleShop(dir, session))
            qFatal("the example shop does not read");
        session.setup.lastPage = kBoxPage;
        sheet = std::make_unique<CMainSheet>(session, windowCalls);
    }
};

} // namespace

namespace {

// Every stringer page of sheet shows its labels, units and buttons whole across its
// width, scrolls only up and down (a visible scroll bar when the form is taller than
// the page), never sideways on Tab, and its tabs stay where they are as it scrolls.
void checkFormsWhole(CMainSheet& sheet)
{
    const QPoint tabsAt = sheet.pages()->tabBar()->mapTo(&sheet, QPoint(0, 0));
    for (int index : {kBoxPage, kOpenPage, kMiterRisePage, kOpenRisePage}) {
        sheet.pages()->setCurrentIndex(index);
        QWidget* page = sheet.pages()->currentWidget();
        auto* scroll = child<QScrollArea>(page, "pageScroll");
        QTRY_VERIFY(scroll->isVisible());
        QWidget* viewport = scroll->viewport();
        const QString name = sheet.pages()->tabText(index);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QList<QWidget*> whole;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->objectName().endsWith("Unit") || label->objectName().endsWith("Label"))
                whole << label;
        for (QPushButton* button : page->findChildren<QPushButton*>())
            whole << button;
        for (QWidget* widget : whole) {
            if (!widget->isVisibleTo(page))
                continue;
            const int right = widget->mapTo(viewport, QPoint(widget->width(), 0)).x();
            QVERIFY2(right <= viewport->width(), qPrintable(QString("%1: %2 ends at %3 of %4")
                                                                .arg(name, widget->objectName())
                                                                .arg(right)
                                                                .arg(viewport->width())));
        }
        QWidget* form = scroll->widget();
        if (form->height() > viewport->height())
            QVERIFY2(scroll->verticalScrollBar()->isVisible(), qPrintable(name));
        // Tab through every field: the form moves up and down only, the tabs stay put.
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (!edit->isVisibleTo(page) || !(edit->focusPolicy() & Qt::TabFocus))
                continue;
            edit->setFocus(Qt::TabFocusReason);
            scroll->ensureWidgetVisible(edit);
            QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
            QCOMPARE(form->mapTo(viewport, QPoint(0, 0)).x(), 0);
        }
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCOMPARE(sheet.pages()->tabBar()->mapTo(&sheet, QPoint(0, 0)), tabsAt);
    }
}

} // namespace

// A splitter dragged (or remembered) far to the left: the pages keep their forms whole.
void FormFitTest::theFormStaysWholeAtANarrowSplitter()
{
    {
        ExampleWindow window;
        CMainSheet& sheet = *window.sheet;
        sheet.resize(1024, 768 - 80);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.splitter()->setSizes({60, 2000});
        QVERIFY(sheet.splitter()->sizes().at(0) > 60);
        checkFormsWhole(sheet);
    }
    // A start with a narrow splitter remembered from before.
    QSplitter narrow;
    narrow.addWidget(new QWidget);
    narrow.addWidget(new QWidget);
    narrow.resize(1000, 600);
    narrow.setSizes({120, 880});
    {
        QSettings remembered(QSettings::IniFormat, QSettings::UserScope, "torvelix", "window");
        remembered.setValue("sheet/splitter", narrow.saveState());
    }
    ExampleWindow window;
    CMainSheet& sheet = *window.sheet;
    sheet.resize(1024, 768 - 80);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    checkFormsWhole(sheet);
}

} // namespace torvelix

QTEST_MAIN(torvelix::FormFitTest)
#include "FormFitTest.moc"
