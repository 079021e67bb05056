#include "PreviewPane.h"

#include <QVBoxLayout>

namespace torvelix {

CPreviewWnd::CPreviewWnd(Session& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
    , m_canvas(new QFrame(this))
{
    setObjectName("previewPane");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMinimumSize(240, 420);

    auto* canvasFrame = static_cast<QFrame*>(m_canvas);
    canvasFrame->setObjectName("previewCanvas");
    canvasFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    canvasFrame->setAutoFillBackground(true);
    QPalette palette = canvasFrame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    canvasFrame->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_canvas);
}

} // namespace torvelix
