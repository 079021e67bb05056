#include "StairAdvice.h"

#include "shared/PageSession.h"
#include "StairCalculatorDlg.h"
#include "StairPage.h"
#include "shared/JobVerdict.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace torvelix {

StairAdvice::StairAdvice(PageSession& session, StairPage& page)
    : QWidget(&page)
    , m_session(session)
    , m_page(page)
    , m_button(new QPushButton("Stair Calculator", this))
    , m_verdict(new QLabel(this))
{
    setObjectName("stairAdvice");
    m_button->setObjectName("stairCalculatorButton");
    m_button->setAutoDefault(false);
    m_verdict->setObjectName("stairVerdict");
    m_verdict->setWordWrap(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addWidget(m_verdict, 1);
    connect(m_button, &QPushButton::clicked, this, &StairAdvice::openCalculator);
}

void StairAdvice::refresh()
{
    const StairPageController& controller = m_page.controller();
    // While a field does not read, the job keeps its last valid values: a verdict of
    // them would judge a stair the fields no longer describe.
    const JobVerdict verdict = controller.invalidField()
                                   ? JobVerdict{}
                                   : PageJobVerdict(m_session, controller.pageIndex(), controller.job());
    const QString text = QString::fromStdString(verdict.text);
    if (m_verdict->text() != text)
        m_verdict->setText(text);
    const char* style = verdict.state == JobVerdict::State::Meets  ? "color: #1e7b34; font-weight: bold;"
                        : verdict.state == JobVerdict::State::Fails ? "color: #3d2b00; background: #ffc84a; "
                                                                      "padding: 2px; font-weight: bold;"
                                                                    : "color: #606060;";
    m_verdict->setStyleSheet(style);
    m_verdict->setProperty("verdictState", static_cast<int>(verdict.state));
    const ProfilesLoad& profiles = SessionProfiles(m_session);
    m_verdict->setToolTip(profiles.ok ? QString("Code profile: %1").arg(QString::fromStdString(ChosenProfileName(m_session)))
                                      : QString::fromStdString(profiles.message));
}

void StairAdvice::openCalculator()
{
    const ProfilesLoad& profiles = SessionProfiles(m_session);
    if (!profiles.ok)
        QMessageBox::warning(this, "Stair Calculator",
                             QString::fromStdString(profiles.message + "\nThe shipped code profiles are used."));
    const StairJob& job = m_page.controller().job();
    const double totalRise = job.rises > 0 && job.riseHeight > 0.0f ? job.rises * static_cast<double>(job.riseHeight) : 0.0;
    StairCalculatorDlg dialog(profiles.table, ChosenProfileName(m_session), totalRise, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    // The profile the stair was worked out under judges the page's jobs from now on.
    m_session.chosenProfile = dialog.profileName();
    const StairFigures& stair = *dialog.chosen();
    // Entered as the page shows them (three decimals, or a fraction where they are not
    // exact): the page's totals are those typed in the calculator, and stay so when the
    // page fills its fields again.
    m_page.enterFields({{FieldId::Rises, CFormat("%d", stair.rises)},
                        {FieldId::RiseHeight, ExactInchText(ToFloat(stair.rise))},
                        {FieldId::RoughCut, ExactInchText(ToFloat(stair.run))}});
}

} // namespace torvelix
