#pragma once

#include <QDialog>

class QTabWidget;
class QPushButton;

namespace torvelix {

struct Session;
class CPreviewWnd;

inline constexpr const char* kVersionText = "2.2.00";

// The one window: the five pages in tabs, the preview pane beside them, and a Close
// button. There is no OK or Apply button; closing the sheet ends the application.
class CMainSheet : public QDialog {
    Q_OBJECT
public:
    explicit CMainSheet(Session& session, QWidget* parent = nullptr);
    ~CMainSheet() override;

    QTabWidget* pages() const { return m_pages; }
    CPreviewWnd* preview() const { return m_preview; }
    // Makes the preview pane again for the table now in the setup (after the Setup
    // dialog stored it), in the old pane's place.
    void rebuildPreview();

private:
    void onPageChanged(int index);
    class SheetPage* page(int index) const;

    Session& m_session;
    QTabWidget* m_pages;
    CPreviewWnd* m_preview;
    QPushButton* m_close;
    int m_current = 0;
};

} // namespace torvelix
