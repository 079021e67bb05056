#pragma once
// The Batch Process page: a job file's stringers, one line each with a check box, and
// the buttons that open, edit, run and label them. Everything is decided in the page's
// controller; after each event the widgets show its state again.

#include "SheetPage.h"

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;
class QPushButton;

namespace torvelix {

struct PageSession;
struct WindowCalls;
class BatchPageController;
class LabelPrinting;
class QtOperator;

class CBatchPage : public SheetPage {
    Q_OBJECT
public:
    // window: what the main window does for the page; it outlives the page.
    CBatchPage(PageSession& session, WindowCalls& window, QWidget* parent = nullptr);
    ~CBatchPage() override;

    void activatePage() override;
    bool leavePage() override;

    BatchPageController& controller() { return *m_controller; }
    LabelPrinting& labelPrinting() { return *m_labels; }

private:
    // Runs one controller event, then shows the controller's state.
    template <typename Event>
    void handle(Event event);
    void refresh();
    void refreshList();
    void refreshFixtures();
    void refreshHeader();
    void onItemChanged(QListWidgetItem* item);
    void showInformation();
    void planLayouts();
    void showProgress(int done, int total);
    void closeProgress();

    std::unique_ptr<QtOperator> m_operator;
    std::unique_ptr<BatchPageController> m_controller; // uses m_operator: declared after it
    QLineEdit* m_path;
    QListWidget* m_list;
    int m_shownListVersion = -1; // the controller's list whose texts the items show
    QLabel* m_header;              // the column names and units over the list
    QScrollArea* m_headerScroll;   // follows the list's sideways scrolling
    QComboBox* m_fixture;
    QLabel* m_settingsNext = nullptr; // what comes before a layout's setting 2
    QPushButton* m_run = nullptr;
    QLineEdit* m_layoutsInList;
    QLineEdit* m_layoutsRemaining;
    QProgressDialog* m_progress = nullptr; // while a lengths file is written
    std::unique_ptr<LabelPrinting> m_labels;
    PageSession& m_session;
    WindowCalls& m_window;
};

} // namespace torvelix
