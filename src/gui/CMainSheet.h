#pragma once

#include <QDialog>

#include <functional>

class QTabWidget;
class QPushButton;
class QSplitter;
class QLabel;
class QStatusBar;

namespace torvelix {

struct PageSession;
struct WindowCalls;
class CPreviewWnd;

inline constexpr const char* kVersionText = "2.2.00";

// The one window: the five pages in tabs, the preview pane beside them behind a splitter,
// a status line and a Close button. There is no OK or Apply button; closing the sheet
// ends the application. Esc does not close it; closing asks only while a Run is under
// way. The window's size and the splitter are remembered between runs.
class CMainSheet : public QDialog {
    Q_OBJECT
public:
    // window: what the window does for the pages, filled in here (switchPage) and by the
    // batch page (labelOutput); it outlives the sheet.
    CMainSheet(PageSession& session, WindowCalls& window, QWidget* parent = nullptr);
    ~CMainSheet() override;

    QTabWidget* pages() const { return m_pages; }
    CPreviewWnd* preview() const { return m_preview; }
    // Makes the preview pane again for the table now in the setup (after the Setup
    // dialog stored it), in the old pane's place.
    void rebuildPreview();
    QSplitter* splitter() const { return m_splitter; }
    QStatusBar* statusBar() const { return m_status; }
    bool runInProgress() const { return m_runs > 0; }
    // What closing does before the window goes (the exit save, its questions and
    // messages, shown over the window); false keeps the window open. Runs once for each
    // close the operator asks for (Close, the window's close button).
    void setCloseStep(std::function<bool()> step) { m_closeStep = std::move(step); }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreWindow();
    // Run (Ctrl+R), Configuration (Ctrl+K) and Setup (Ctrl+,) on the shown page, and
    // Close (Ctrl+Q).
    void addShortcuts();
    void saveWindow() const;
    void onPageChanged(int index);
    class SheetPage* page(int index) const;

    PageSession& m_session;
    WindowCalls& m_window;
    QTabWidget* m_pages;
    CPreviewWnd* m_preview;
    QPushButton* m_close;
    QSplitter* m_splitter;
    QStatusBar* m_status;
    QLabel* m_runWarnings; // the last Run's check warnings, named
    int m_current = 0;
    int m_runs = 0; // Runs under way (a Run shows its save dialog and messages modally)
    std::function<bool()> m_closeStep;
    bool m_closing = false; // the close step is running (a second close waits for it)
};

} // namespace torvelix
