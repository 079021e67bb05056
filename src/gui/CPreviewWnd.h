#pragma once

#include <QFrame>

class QLabel;

namespace torvelix {

struct PageSession;
class CPreviewCanvas;
class FindingsDialog;

// The preview pane beside the pages: a raised frame filled by the drawing canvas. While
// it exists, the session's BeginPreview and ShowPreview draw into its canvas.
class CPreviewWnd : public QFrame {
    Q_OBJECT
public:
    explicit CPreviewWnd(PageSession& session, QWidget* parent = nullptr);
    ~CPreviewWnd() override;

    CPreviewCanvas* canvas() const { return m_canvas; }
    // The program check's line under the drawing ("Check: OK — ..." or the first error).
    QLabel* checkStatus() const { return m_checkStatus; }
    // Every finding of the check in a list (the check line clicked, or F8); the list
    // follows the check while it is open.
    void showFindings();
    class FindingsDialog* findingsDialog() const { return m_findings; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the session calls; named types so that the destructor can tell its own
    // callbacks from those of a pane made after it.
    struct BeginCall {
        CPreviewWnd* pane;
        void operator()() const;
    };
    struct ShowCall {
        CPreviewWnd* pane;
        void operator()() const;
    };
    struct CheckedCall {
        CPreviewWnd* pane;
        void operator()() const;
    };

    void showCheck();

    PageSession& m_session;
    CPreviewCanvas* m_canvas;
    QLabel* m_checkStatus;
    FindingsDialog* m_findings = nullptr; // while open
};

} // namespace torvelix
