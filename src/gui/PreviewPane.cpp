#include "PreviewPane.h"

#include "PreviewCanvas.h"
#include "Session.h"
#include "check/CheckReport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvelix {

CPreviewWnd::CPreviewWnd(Session& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
    , m_canvas(new CPreviewCanvas(session, this))
    , m_checkStatus(new QLabel(this))
{
    setObjectName("previewPane");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMinimumSize(240, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_canvas);
    m_checkStatus->setObjectName("checkStatus");
    m_checkStatus->setWordWrap(true);
    m_checkStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_checkStatus);

    session.previewListener.begin = BeginCall{this};
    session.previewListener.show = ShowCall{this};
    // A new pane shows the table (and whatever the recorder already holds) at once.
    ShowPreview(session);
}

CPreviewWnd::~CPreviewWnd()
{
    // Only this pane's own callbacks go; a pane made since keeps its.
    PreviewListener& listener = m_session.previewListener;
    if (const auto* call = listener.begin.target<BeginCall>(); call && call->pane == this)
        listener.begin = nullptr;
    if (const auto* call = listener.show.target<ShowCall>(); call && call->pane == this)
        listener.show = nullptr;
}

void CPreviewWnd::BeginCall::operator()() const
{
    pane->m_canvas->beginDrawing();
}

void CPreviewWnd::ShowCall::operator()() const
{
    pane->showCheck();
    pane->m_canvas->showRecords();
}

void CPreviewWnd::showCheck()
{
    // The check of the program the page's Run would write; nothing when there is none.
    const std::optional<CheckResult>& check = m_session.check;
    m_checkStatus->setText(check ? QString::fromStdString(CheckStatusLine(*check)) : QString());
    m_checkStatus->setStyleSheet(check && !check->ok() ? "color: #b00000;" : QString());
    m_checkStatus->setToolTip(check && !check->ok() ? QString::fromStdString(FormatFindings(*check, 10)) : QString());
}

} // namespace torvelix
