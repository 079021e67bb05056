#pragma once

#include <QFrame>

namespace torvelix {

struct Session;

// The preview pane beside the pages: a raised frame that holds the drawing canvas.
class CPreviewWnd : public QFrame {
    Q_OBJECT
public:
    explicit CPreviewWnd(Session& session, QWidget* parent = nullptr);

    QWidget* canvas() const { return m_canvas; }

private:
    Session& m_session;
    QWidget* m_canvas;
};

} // namespace torvelix
