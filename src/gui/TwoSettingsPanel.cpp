/*
 * Offers a stringer longer than the table as two programs and words each step of cutting it. The
 * panel holds widgets but no progress of its own: the plan, the choice and the next setting are
 * read from the page controller each time. The page calls refresh() after showing its fields,
 * which also relabels the page's Run button. While takesRun() is true, the page sends its Run to
 * run() and then asks statusLine() for the result.
 */
#include "TwoSettingsPanel.h"

#include "check/CheckReport.h"
#include "drawing/StringerDrawing.h"
#include "shared/Operator.h"
#include "pages/StairPageController.h"
#include "shared/PageSession.h"
#include "util/CText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>


namespace torvelix {

TwoSettingsPanel::TwoSettingsPanel(StairPageController& page, PageSession& session, Operator& op, QPushButton* run,
                                   QWidget* parent)
    : QGroupBox("Longer than the table", parent), m_page(page), m_session(session), m_operator(op), m_run(run)
{
    setObjectName("twoSettings");
    auto* layout = new QVBoxLayout(this);
    m_board = new QLabel(this);
    m_board->setObjectName("twoSettingsBoard");
    m_board->setWordWrap(true);
    m_choose = new QCheckBox("Cut in two settings", this);
    m_choose->setObjectName("twoSettingsChoose");
    m_next = new QLabel(this);
    m_next->setObjectName("twoSettingsNext");
    m_next->setWordWrap(true);
    m_next->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_board);
    layout->addWidget(m_choose);
    layout->addWidget(m_next);
    connect(m_choose, &QCheckBox::toggled, this, &TwoSettingsPanel::choiceChanged);
    // Hidden until refresh() finds an offer or settings under way; takesRun() is false until then.
    hide();
}

std::string TwoSettingsPanel::nextLine() const
{
    const std::optional<PageSettings>& plan = m_page.settingsPlan();
    // A refused plan gives its reason in place of a step, whichever setting is next.
    if (plan && plan->plan.needed && !plan->ok())
        return plan->refusal;
    switch (m_page.nextSetting()) {
    case 1:
        return "Setting 1 of 2: Run writes the program that cuts what lies on the table now.";
    case 2:
        return plan ? Setting2Line("Setting 2 of 2", plan->plan.instruction) : std::string();
    default:
        return "Both settings are written.";
    }
}

void TwoSettingsPanel::refresh()
{
    // The offer stands while the page's own check does (a field that does not read clears it).
    const std::string offer = m_session.check ? m_page.boardOffer() : std::string();
    const bool underWay = m_page.settingsUnderWay();
    // Stays up while settings are under way, even when a cleared check empties the offer. This
    // comes before runLabel(), which depends on the panel being shown.
    setVisible(!offer.empty() || underWay);
    const std::optional<PageSettings>& plan = m_page.settingsPlan();
    if (!offer.empty())
        m_board->setText(QString::fromStdString(offer));
    else if (underWay && plan)
        m_board->setText(QString::fromStdString(plan->boardSentence));
    {
        // The page refreshes after its m_pushing guard is down, so an unblocked toggle here would
        // emit choiceChanged and start another recompute from inside this one.
        const QSignalBlocker quiet(m_choose);
        m_choose->setChecked(m_page.twoSettingsChosen());
    }
    m_choose->setEnabled(!underWay);
    m_next->setVisible(m_choose->isChecked());
    m_next->setText(QString::fromStdString(nextLine()));
    if (m_run)
        m_run->setText(runLabel());
}

bool TwoSettingsPanel::takesRun() const
{
    // isHidden() tests the panel's own flag; isVisible() would also be false whenever a parent is
    // not shown.
    return !isHidden() && m_page.twoSettingsChosen();
}

QString TwoSettingsPanel::runLabel() const
{
    if (!takesRun())
        return "Run";
    switch (m_page.nextSetting()) {
    case 1:
        return "Run Setting 1";
    case 2:
        return "Run Setting 2";
    default:
        return "Run Again";
    }
}

bool TwoSettingsPanel::run()
{
    const bool written = m_page.runSetting();
    // Updates the texts before scrolling; the page refreshes again once its fields are pushed.
    refresh();
    // What comes next in view: the page's form scrolls to the panel.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(this);
            break;
        }
    return written;
}

void TwoSettingsPanel::addToDrawing(DrawingSheet& sheet)
{
    // The plan of the job drawn (the page's last recompute made it, or setting 1 was
    // written from it).
    if (takesRun() && m_page.settingsPlan())
        AddTwoSettingsToDrawing(sheet, *m_page.settingsPlan());
}

std::string TwoSettingsPanel::statusLine(bool written) const
{
    const std::optional<PageSettings>& plan = m_page.settingsPlan();
    const int setting = m_page.lastWrittenSetting();
    // Also keeps the index below in range: setting 1 reads checks[0], setting 2 reads checks[1].
    // The empty result leaves the page's status line blank.
    if (!written || !plan || setting < 1 || setting > 2)
        return {};
    std::string line =
        CFormat("Setting %d of 2 written (%s).", setting, CheckStatusLine(plan->checks[setting - 1]).c_str());
    if (setting == 1)
        line += " Next: " + plan->plan.instruction;
    return line;
}

} // namespace torvelix
