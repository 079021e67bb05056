#include "TwoSettingsPanel.h"

#include "check/CheckReport.h"
#include "drawing/StringerDrawing.h"
#include "shared/Operator.h"
#include "pages/StairPageController.h"
#include "util/CText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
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
    connect(m_choose, &QCheckBox::toggled, this, [this] { refresh(); });
    hide();
}

std::string TwoSettingsPanel::jobKey() const
{
    // The job as the program is cut from it: the fields every page has, and the board
    // length its own fields give.
    StairPageController& page = const_cast<StairPageController&>(m_page);
    std::string key = page.materialLengthText();
    for (FieldId id : {FieldId::StringerType, FieldId::Material, FieldId::Fixture, FieldId::Rises,
                       FieldId::RiseHeight, FieldId::RoughCut, FieldId::TopCut, FieldId::TopExtra,
                       FieldId::TopAllowance, FieldId::BottomCut, FieldId::BottomExtra, FieldId::BottomAllowance}) {
        const FieldState& state = page.fields()[id];
        key += "|" + state.text + "#" + std::to_string(state.selection);
    }
    return key;
}

void TwoSettingsPanel::refresh()
{
    const std::string offer = BoardOffer(m_session);
    // A job changed after setting 1 was written: its setting 2 no longer fits it.
    if (m_flow.next() != TwoSettingsFlow::Next::Setting1 && jobKey() != m_flowJob) {
        m_flow.restart();
        m_lastWritten = 0;
    }
    const bool underWay = m_flow.next() != TwoSettingsFlow::Next::Setting1;
    setVisible(!offer.empty() || underWay);
    if (!offer.empty())
        m_board->setText(QString::fromStdString(offer));
    else if (underWay && m_flow.plan())
        m_board->setText(QString::fromStdString(m_flow.plan()->boardSentence));
    m_choose->setEnabled(!underWay);
    m_next->setVisible(m_choose->isChecked());
    m_next->setText(QString::fromStdString(m_flow.nextLine()));
    if (m_run)
        m_run->setText(runLabel());
}

bool TwoSettingsPanel::takesRun() const
{
    return isVisible() && m_choose->isChecked();
}

QString TwoSettingsPanel::runLabel() const
{
    if (!takesRun())
        return "Run";
    switch (m_flow.next()) {
    case TwoSettingsFlow::Next::Setting1:
        return "Run Setting 1";
    case TwoSettingsFlow::Next::Setting2:
        return "Run Setting 2";
    case TwoSettingsFlow::Next::Done:
        break;
    }
    return "Run Again";
}

bool TwoSettingsPanel::run()
{
    const TwoSettingsFlow::Next before = m_flow.next();
    const bool written = m_flow.run(m_page, m_operator);
    if (written) {
        m_lastWritten = m_flow.next() == TwoSettingsFlow::Next::Setting2 ? 1 : 2;
        if (before != TwoSettingsFlow::Next::Setting2)
            m_flowJob = jobKey();
    }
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
    if (!takesRun())
        return;
    if (m_flow.plan()) {
        AddTwoSettingsToDrawing(sheet, *m_flow.plan());
        return;
    }
    if (const std::optional<PageSettings> plan = PlanPageInTwoSettings(m_page))
        AddTwoSettingsToDrawing(sheet, *plan);
}

std::string TwoSettingsPanel::statusLine(bool written) const
{
    if (!written || !m_flow.plan())
        return {};
    const PageSettings& plan = *m_flow.plan();
    std::string line = cformat("Setting %d of 2 written (%s).", m_lastWritten,
                               CheckStatusLine(plan.checks[m_lastWritten - 1]).c_str());
    if (m_lastWritten == 1)
        line += " Next: " + plan.plan.instruction;
    return line;
}

} // namespace torvelix
