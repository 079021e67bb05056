#include "MainSheet.h"

#include "AppIcon.h"
#include "PreviewPane.h"
#include "Session.h"
#include "preview/PreviewScratch.h"
#include "util/CText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace torvelix {

namespace {

struct PageEntry {
    const char* caption;
    const char* objectName;
};

// The tab order is also the page index kept in LASTPAGE.
constexpr PageEntry kPages[] = {
    {"Box", "boxPage"},
    {"Open", "openPage"},
    {"Miter Rise", "miterRisePage"},
    {"Open Rise", "openRisePage"},
    {"Batch Process", "batchPage"},
};

QWidget* makePlaceholderPage(const PageEntry& entry)
{
    auto* page = new QWidget;
    page->setObjectName(entry.objectName);
    auto* layout = new QVBoxLayout(page);
    auto* caption = new QLabel(entry.caption, page);
    caption->setObjectName(QString(entry.objectName) + "Caption");
    layout->addWidget(caption);
    layout->addStretch();
    return page;
}

} // namespace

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

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pages");
    for (const PageEntry& entry : kPages)
        m_pages->addTab(makePlaceholderPage(entry), entry.caption);

    const int last = session.setup.lastPage;
    m_pages->setCurrentIndex(last >= 0 && last < m_pages->count() ? last : 0);
    onPageChanged(m_pages->currentIndex());
    connect(m_pages, &QTabWidget::currentChanged, this, &CMainSheet::onPageChanged);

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

void CMainSheet::onPageChanged(int index)
{
    m_session.setup.lastPage = index;
}

} // namespace torvelix
