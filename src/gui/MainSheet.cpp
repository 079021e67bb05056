#include "MainSheet.h"

#include "AppIcon.h"
#include "BatchPage.h"
#include "BoxPage.h"
#include "MiterRisePage.h"
#include "OpenPage.h"
#include "OpenRisePage.h"
#include "SheetPage.h"
#include "PreviewPane.h"
#include "Session.h"
#include "preview/PreviewScratch.h"
#include "util/CText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace torvelix {

CMainSheet::CMainSheet(Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName("mainSheet");
    setWindowTitle(QString::fromStdString(
        cformat("%s %s", session.setup.appName.c_str(), kVersionText)));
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
    m_pages->addTab(new CBatchPage(session), "Batch Process");

    const int last = session.setup.lastPage;
    m_pages->setCurrentIndex(last >= 0 && last < m_pages->count() ? last : 0);
    m_current = m_pages->currentIndex();
    page(m_current)->activatePage();
    connect(m_pages, &QTabWidget::currentChanged, this, &CMainSheet::onPageChanged);
    // The batch page sends a stringer to its page and the page returns it: the ordinary
    // leave and activate of a page change follow, once the event that asked for the
    // change has shown its result (a page left from inside its own event would read
    // controls that still show the values from before it).
    m_session.switchPage = [this](int index) {
        QMetaObject::invokeMethod(
            m_pages, [pages = m_pages, index] { pages->setCurrentIndex(index); }, Qt::QueuedConnection);
    };

    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName("closeButton");
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_pages, 1);
    body->addWidget(m_preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

CMainSheet::~CMainSheet()
{
    m_session.switchPage = nullptr;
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
    delete layout()->replaceWidget(old, m_preview);
    delete old;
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
}

} // namespace torvelix
