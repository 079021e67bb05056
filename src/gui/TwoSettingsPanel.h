#pragma once
// A stringer page's two-setting cut in the window: under the figures, the board message
// of a stringer longer than the table with the offer to cut it in two settings, and
// while that is chosen, what the next Run writes ("Setting 1 of 2: …", then "Setting 2
// of 2: slide the board …"). The page's Run goes to it then: setting 1 first, setting 2
// after it, never setting 2 before setting 1 nor a setting twice unasked (the page's
// controller keeps the choice and the settings, and shows the setting the Run writes next).

#include "pages/PageSettings.h"

#include <QGroupBox>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace torvelix {

struct PageSession;
class Operator;
class StairPageController;

class TwoSettingsPanel : public QGroupBox {
    Q_OBJECT
public:
    // run: the page's Run button, which the panel labels with the setting it writes.
    TwoSettingsPanel(StairPageController& page, PageSession& session, Operator& op, QPushButton* run,
                     QWidget* parent = nullptr);

    // After each recompute: the offer shown while the stringer leaves the table, the
    // choice as the page holds it, and what the next Run writes.
    void refresh();
    // Whether the page's Run writes a setting (two settings are chosen and offered).
    bool takesRun() const;
    // The Run button's label: "Run Setting 1", "Run Setting 2" while two settings are
    // chosen, else "Run".
    QString runLabel() const;
    // The page's Run: the next setting written. True when a program was written.
    bool run();
    // The Run's status line: what was written and what comes next.
    std::string statusLine(bool written) const;
    // The page's drawing sheet while two settings are chosen: both settings and the slide
    // on it.
    void addToDrawing(DrawingSheet& sheet);

signals:
    // The operator chose (or no longer chooses) two settings: the page recomputes.
    void choiceChanged(bool chosen);

private:
    // "Setting 1 of 2: …", "Setting 2 of 2: slide the board …", "Both settings are
    // written.", or why the stringer cannot be cut in two settings.
    std::string nextLine() const;

    StairPageController& m_page;
    PageSession& m_session;
    Operator& m_operator;
    QLabel* m_board = nullptr;
    QCheckBox* m_choose = nullptr;
    QLabel* m_next = nullptr;
    QPushButton* m_run = nullptr;
};

} // namespace torvelix
