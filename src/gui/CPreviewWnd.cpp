#include "CPreviewWnd.h"

#include "FindingsDialog.h"
#include "CPreviewCanvas.h"
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "check/StairMeasure.h"

#include "preview/PreviewView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace torvelix {

CPreviewWnd::CPreviewWnd(PageSession& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
    , m_canvas(new CPreviewCanvas(session, this))
    , m_checkStatus(new QLabel(this))
{
    setObjectName("previewPane");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMinimumSize(240, 420);

    // The pane's buttons: never the default, reached by Tab, each with its tip.
    const auto paneButton = [this](const QString& text, const char* name, const QString& tip) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    QPushButton* fitTable = paneButton(tr("Fit Table"), "fitTableButton", tr("Show the whole table"));
    QPushButton* fitStringer =
        paneButton(tr("Fit Stringer"), "fitStringerButton", tr("Show the stringer as large as it fits"));
    connect(fitTable, &QPushButton::clicked, m_canvas, &CPreviewCanvas::fitTable);
    connect(fitStringer, &QPushButton::clicked, m_canvas, &CPreviewCanvas::fitStringer);
    // The hint under the drawing, on a line of its own: never cut by the buttons.
    auto* hint = new QLabel(tr("Wheel: zoom   Drag: pan"), this);
    hint->setObjectName("previewHint");
    hint->setEnabled(false);
    hint->setWordWrap(true);
    auto* tools = new QHBoxLayout;
    tools->addWidget(fitTable);
    tools->addWidget(fitStringer);
    // The finished board (the default after a Recompute) or the toolpath, one click apart.
    QPushButton* finished =
        paneButton(tr("Finished Board"), "finishedBoardButton", tr("Show the boards as the program leaves them"));
    QPushButton* toolpath = paneButton(tr("Toolpath"), "toolpathButton", tr("Show the moves of the program"));
    auto* looks = new QButtonGroup(this);
    // On a row of their own: the pane is narrow beside the page on a small screen.
    auto* lookRow = new QHBoxLayout;
    for (QPushButton* button : {finished, toolpath}) {
        button->setCheckable(true);
        looks->addButton(button);
        lookRow->addWidget(button);
    }
    lookRow->addStretch();
    looks->setExclusive(true);
    connect(finished, &QPushButton::clicked, m_canvas, [this] { m_canvas->setLook(CPreviewCanvas::Look::FinishedBoard); });
    connect(toolpath, &QPushButton::clicked, m_canvas, [this] { m_canvas->setLook(CPreviewCanvas::Look::Toolpath); });
    auto showLook = [finished, toolpath](CPreviewCanvas::Look look) {
        const bool boards = look == CPreviewCanvas::Look::FinishedBoard;
        finished->setChecked(boards);
        toolpath->setChecked(!boards);
    };
    connect(m_canvas, &CPreviewCanvas::lookChanged, this, showLook);
    showLook(m_canvas->look());
    tools->addStretch();

    // The legend: a swatch in each kind's colour and its name, in two columns.
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(6);
    legend->setVerticalSpacing(1);
    const std::vector<PreviewLegendEntry> entries = PreviewLegend(session.setup);
    for (size_t i = 0; i < entries.size(); ++i) {
        const PreviewLegendEntry& entry = entries[i];
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(18, 4);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, QColor(entry.colour.r, entry.colour.g, entry.colour.b));
        swatch->setPalette(palette);
        auto* name = new QLabel(QString::fromStdString(entry.name), this);
        name->setObjectName(QString("legend%1").arg(i));
        const int row = static_cast<int>(i) / 2;
        const int column = static_cast<int>(i) % 2 * 2;
        legend->addWidget(swatch, row, column);
        legend->addWidget(name, row, column + 1);
    }
    legend->setColumnStretch(1, 1);
    legend->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(tools);
    layout->addLayout(lookRow);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(hint);
    layout->addLayout(legend);
    m_checkStatus->setObjectName("checkStatus");
    m_checkStatus->setWordWrap(true);
    // The check line is a link to the full list of findings: a click, or F8 anywhere in
    // the window (Enter or Space once it has the focus).
    m_checkStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    m_checkStatus->setCursor(Qt::PointingHandCursor);
    m_checkStatus->setFocusPolicy(Qt::TabFocus);
    m_checkStatus->installEventFilter(this);
    layout->addWidget(m_checkStatus);
    auto* findings = new QShortcut(QKeySequence(Qt::Key_F8), this);
    findings->setObjectName("findingsShortcut");
    findings->setContext(Qt::WindowShortcut);
    connect(findings, &QShortcut::activated, this, &CPreviewWnd::showFindings);

    session.previewListener.begin = BeginCall{this};
    session.previewListener.show = ShowCall{this};
    session.previewListener.checked = CheckedCall{this};
    // A new pane shows the table (and whatever the recorder already holds) at once.
    ShowPreview(session);
}

CPreviewWnd::~CPreviewWnd()
{
    // Only this pane's own callbacks go; a pane made since keeps its.
    PreviewListener& listener = m_session.previewListener;
    if (const auto* call = listener.begin.target<BeginCall>(); call && call->pane == this)
        listener.begin = nullptr;
    if (const auto* call = listener.show.target<ShowCall>(); call && call->pane == this)
        listener.show = nullptr;
    if (const auto* call = listener.checked.target<CheckedCall>(); call && call->pane == this)
        listener.checked = nullptr;
}

void CPreviewWnd::BeginCall::operator()() const
{
    pane->m_canvas->beginDrawing();
}

void CPreviewWnd::ShowCall::operator()() const
{
    pane->showCheck();
    pane->m_canvas->showRecords();
}

void CPreviewWnd::CheckedCall::operator()() const
{
    pane->showCheck();
    pane->m_canvas->simulationChanged();
}

void CPreviewWnd::showCheck()
{
    // The check of the program the page's Run would write. On the batch page, a layout
    // that makes no program says why instead, also right after a Run wrote it (its
    // stringers are Finished now: another Run would write nothing).
    const std::string& note = m_session.checkNote;
    static const std::optional<CheckResult> none;
    const std::optional<CheckResult>& check = note.empty() ? ShownCheck(m_session) : none;
    // A page's own check carries the stair measured on its finished board.
    const bool pageCheck = &check == &m_session.check;
    QString text = check ? QString::fromStdString(pageCheck ? WithStairSummary(CheckStatusLine(*check), check->ok(),
                                                                               m_session.simulation)
                                                            : CheckStatusLine(*check))
                         : QString::fromStdString(note);
    // A stringer longer than the table: the board first, then the first line it gives.
    if (check && !check->summary.empty() && check->firstError())
        text = QString::fromUtf8("Check: %1 \xE2\x80\x94 %2 First: %3")
                   .arg(QString::fromStdString(CheckVerdict(*check, false)), QString::fromStdString(check->summary),
                        QString::fromStdString(FormatFinding(*check->firstError())));
    // One setting of a stringer cut in two: the check names it.
    if (check && !check->program.empty())
        text = QString::fromStdString(check->program) + QString::fromUtf8(" \xE2\x80\x94 ") + text;
    m_checkStatus->setText(text);
    // Underlined as a link while there are findings to list.
    const bool findings = check && !check->findings.empty();
    const char* colour = check ? (check->ok() ? "" : "color: #b00000;") : "color: #8a5a00;";
    m_checkStatus->setStyleSheet(QString(colour) + (findings ? "text-decoration: underline;" : ""));
    QString tip;
    if (check) {
        tip = check->summary.empty() ? QString() : QString::fromStdString(check->summary) + "\n";
        tip += check->findings.empty() ? QString() : QString::fromStdString(FormatFindings(*check, 10));
        tip += tr("Click, or press F8, for every finding.");
    }
    m_checkStatus->setToolTip(tip);
    if (m_findings)
        m_findings->showCheck(check);
}

void CPreviewWnd::showFindings()
{
    if (!ShownCheck(m_session) || !m_session.checkNote.empty())
        return;
    if (!m_findings) {
        m_findings = new FindingsDialog([this](const std::optional<CheckMove>& move) { m_canvas->markMove(move); },
                                        window());
        m_findings->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_findings, &QObject::destroyed, this, [this] { m_findings = nullptr; });
    }
    m_findings->showCheck(ShownCheck(m_session));
    m_findings->show();
    m_findings->raise();
    m_findings->activateWindow();
}

bool CPreviewWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_checkStatus) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            showFindings();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                showFindings();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace torvelix
