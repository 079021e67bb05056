#include "CMainSheet.h"

#include "AppIcon.h"
#include "CBatchPage.h"
#include "BoxPage.h"
#include "MiterRisePage.h"
#include "OpenPage.h"
#include "OpenRisePage.h"
#include "SheetPage.h"
#include "CPreviewWnd.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "preview/PreviewScratch.h"
#include "util/CText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace torvelix {

namespace {

// The window's own remembered state (its size and the splitter), apart from the shop's
// settings files: it belongs to this desktop, not to the shop.
QSettings windowSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "torvelix", "window");
}

} // namespace

CMainSheet::CMainSheet(PageSession& session, WindowCalls& window, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_window(window)
{
    setObjectName("mainSheet");
    setWindowTitle(QString::fromStdString(
        CFormat("%s %s", session.setup.appName.c_str(), kVersionText)
        + (session.readOnly ? " \u2014 read-only: open in another window" : "")));
    setWindowIcon(MakeAppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // A preview scratch file from an earlier run is gone before the first page draws.
    std::error_code ignored;
    std::filesystem::remove(session.startDirectory / kPreviewScratchName, ignored);

    // The preview pane exists before any page is activated: activation draws into it.
    m_preview = new CPreviewWnd(session, this);

    // The tab order is also the page index kept in LASTPAGE.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pages");
    m_pages->setUsesScrollButtons(false); // all five captions stay in view
    m_pages->addTab(new CBoxPage(session), "Box");
    m_pages->addTab(new COpenPage(session), "Open");
    m_pages->addTab(new CMiterRisePage(session), "Miter Rise");
    m_pages->addTab(new COpenRisePage(session), "Open Rise");
    m_pages->addTab(new CBatchPage(session, window), "Batch Process");

    m_status = new QStatusBar(this);
    m_status->setObjectName("statusBar");
    m_status->setSizeGripEnabled(false);
    m_runWarnings = new QLabel(this);
    m_runWarnings->setObjectName("runWarnings");
    m_runWarnings->setStyleSheet("color: #8a5a00;");
    m_runWarnings->hide();
    m_status->addPermanentWidget(m_runWarnings);
    for (int i = 0; i < m_pages->count(); ++i) {
        SheetPage* sheetPage = page(i);
        // A Run's line, and after a tab the warnings of its check, shown beside it until
        // the next action.
        connect(sheetPage, &SheetPage::statusChanged, this, [this](const QString& text) {
            const qsizetype tab = text.indexOf('\t');
            // A long list of warnings is cut to half the status line, so that it never
            // widens the window; the whole list is the label's tool tip (and F8's).
            const QString warnings = tab < 0 ? QString() : text.mid(tab + 1);
            const int room = std::max(200, m_status->width() / 2);
            m_runWarnings->setText(m_runWarnings->fontMetrics().elidedText(warnings, Qt::ElideRight, room));
            m_runWarnings->setToolTip(warnings);
            m_runWarnings->setVisible(tab >= 0);
            if (text.isEmpty())
                m_status->clearMessage();
            else
                m_status->showMessage(tab < 0 ? text : text.left(tab));
        });
        connect(sheetPage, &SheetPage::runStarted, this, [this] { ++m_runs; });
        connect(sheetPage, &SheetPage::runFinished, this, [this] { m_runs = std::max(0, m_runs - 1); });
    }

    // Read-only: the pages show their jobs, no Run button can be pressed, and the status
    // line says why.
    if (session.readOnly) {
        for (QPushButton* run : findChildren<QPushButton*>("runButton")) {
            run->setEnabled(false);
            run->setToolTip("Read-only: this shop is open in another window.");
        }
        m_status->showMessage("Read-only: this shop is open in another window. Nothing is run or saved here.");
    }

    const int last = session.setup.lastPage;
    m_pages->setCurrentIndex(last >= 0 && last < m_pages->count() ? last : 0);
    m_current = m_pages->currentIndex();
    page(m_current)->activatePage();
    connect(m_pages, &QTabWidget::currentChanged, this, &CMainSheet::onPageChanged);
    // The batch page sends a stringer to its page and the page returns it: the ordinary
    // leave and activate of a page change follow, once the event that asked for the
    // change has shown its result (a page left from inside its own event would read
    // controls that still show the values from before it).
    m_window.switchPage = [this](int index) {
        QMetaObject::invokeMethod(
            m_pages, [pages = m_pages, index] { pages->setCurrentIndex(index); }, Qt::QueuedConnection);
    };

    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName("closeButton");
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    addShortcuts();

    // The form keeps its width; the preview takes what the window gains.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("sheetSplitter");
    m_splitter->setChildrenCollapsible(false);
    // Each stringer page scrolls its own form when the screen is shorter than the page
    // (1024x768), under tabs that stay in view; the preview, the status line and Close
    // stay in view too.
    m_splitter->addWidget(m_pages);
    m_splitter->addWidget(m_preview);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    restoreWindow();
}

CMainSheet::~CMainSheet()
{
    // The pages and their tabs outlive this destructor (the base class deletes them) and
    // may still report a status or a page change while they go: nothing of theirs
    // reaches this window then.
    m_pages->disconnect(this);
    for (int i = 0; i < m_pages->count(); ++i)
        page(i)->disconnect(this);
    saveWindow();
    m_window.switchPage = nullptr;
}

void CMainSheet::restoreWindow()
{
    QSettings settings = windowSettings();
    const bool placed = restoreGeometry(settings.value("sheet/geometry").toByteArray());
    if (!placed) {
        // A first start: as much of the screen as a form and a useful preview need.
        // On a large screen the preview takes more of it.
        QSize size(1100, 760);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize screenSize = screen->availableGeometry().size();
            size = size.expandedTo(QSize(screenSize.width() * 7 / 10, screenSize.height() * 9 / 10)).boundedTo(screenSize);
        }
        resize(size);
    }
    if (!m_splitter->restoreState(settings.value("sheet/splitter").toByteArray()))
    {
        const int form = m_pages->sizeHint().width();
        m_splitter->setSizes({form, width() - form});
    }
}

void CMainSheet::saveWindow() const
{
    QSettings settings = windowSettings();
    settings.setValue("sheet/geometry", saveGeometry());
    settings.setValue("sheet/splitter", m_splitter->saveState());
}

void CMainSheet::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog, which ends the program: the window stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMainSheet::closeEvent(QCloseEvent* event)
{
    if (m_runs > 0
        && QMessageBox::question(this, windowTitle(),
                                 tr("A program is being written.\nClose the window anyway?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CMainSheet::addShortcuts()
{
    // The same keys on every page, held by the shown page's buttons only: keys held by
    // the hidden pages' buttons too would be ambiguous and press none.
    struct Key {
        const char* button;
        QKeySequence keys;
        const char* what;
    };
    const Key keys[] = {
        {"runButton", QKeySequence(Qt::CTRL | Qt::Key_R), "Write the program"},
        {"configurationButton", QKeySequence(Qt::CTRL | Qt::Key_K), "The page's bits and construction"},
        {"setupButton", QKeySequence(Qt::CTRL | Qt::Key_Comma), "The machine, materials and fixtures"},
    };
    for (int i = 0; i < m_pages->count(); ++i) {
        for (const Key& key : keys) {
            if (auto* button = page(i)->findChild<QPushButton*>(key.button)) {
                button->setShortcut(i == m_current ? key.keys : QKeySequence());
                if (button->toolTip().isEmpty())
                    button->setToolTip(QString("%1 (%2)").arg(key.what, key.keys.toString(QKeySequence::NativeText)));
            }
        }
    }
    if (m_close->shortcut().isEmpty()) {
        m_close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        m_close->setToolTip(QString("End the program (%1)").arg(m_close->shortcut().toString(QKeySequence::NativeText)));
    }
}

void CMainSheet::reject()
{
    if (m_closing)
        return;
    if (!m_closeStep) {
        QDialog::reject();
        return;
    }
    // Run from the event loop, not inside the click or close that asked for it: its
    // questions and messages are modal over the window, which goes only afterwards.
    m_closing = true;
    QTimer::singleShot(0, this, [this] {
        const bool close = m_closeStep();
        m_closing = false;
        if (!close)
            return;
        m_closeStep = nullptr; // done: the window goes now
        QDialog::reject();
    });
}

SheetPage* CMainSheet::page(int index) const
{
    return static_cast<SheetPage*>(m_pages->widget(index));
}

void CMainSheet::rebuildPreview()
{
    // The new pane takes over the session's preview calls and shows the new table (and
    // what the recorder holds) at once; the old one leaves the new one's calls alone.
    CPreviewWnd* old = m_preview;
    m_preview = new CPreviewWnd(m_session, this);
    const QList<int> sizes = m_splitter->sizes();
    m_splitter->replaceWidget(m_splitter->indexOf(old), m_preview);
    delete old;
    m_splitter->setSizes(sizes);
    m_preview->show(); // a child made after the sheet was shown does not show by itself
}

void CMainSheet::onPageChanged(int index)
{
    if (index == m_current)
        return;
    // A page whose fields do not pass keeps the sheet on it.
    if (!page(m_current)->leavePage()) {
        const QSignalBlocker blocker(m_pages);
        m_pages->setCurrentIndex(m_current);
        return;
    }
    m_current = index;
    page(index)->activatePage();
    addShortcuts();
}

} // namespace torvelix
