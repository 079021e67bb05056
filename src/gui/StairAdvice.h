#pragma once
// The stair calculator's place on a stringer page: the "Stair Calculator" button and the
// line that tells whether the page's job meets the code profile (green) or which limit it
// misses (amber). Advice only: Run is never held back by it.

#include <QWidget>

class QLabel;
class QPushButton;

namespace torvelix {

struct PageSession;
class StairPage;

class StairAdvice : public QWidget {
    Q_OBJECT
public:
    StairAdvice(PageSession& session, StairPage& page);

    // The verdict of the page's job as it stands now.
    void refresh();

private:
    void openCalculator();

    PageSession& m_session;
    StairPage& m_page;
    QPushButton* m_button;
    QLabel* m_verdict;
};

} // namespace torvelix
