/*
 * Builds the pane that shows a session's preview: buttons for view and look, the canvas, a colour
 * legend and a line with the program check's result. The buttons drive the canvas through Qt
 * signals, while the session reaches the pane through three callbacks that the constructor puts
 * into its previewListener. Each callback forwards to the canvas; the show and checked ones
 * refresh the status line first. The destructor takes the callbacks out again, so the session must
 * outlive the pane.
 */
#include "PreviewPane.h"

#include "PreviewCanvas.h"
#include "Session.h"
#include "check/CheckReport.h"
#include "check/StairMeasure.h"

#include "preview/PreviewView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CPreviewWnd::CPreviewWnd(Session& session, QWidget* parent)
    : QFrame(parent)
    , m_session(session)
    , m_canvas(new CPreviewCanvas(session, this))
    , m_checkStatus(new QLabel(this))
{
    setObjectName("previewPane");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMinimumSize(240, 420);

    auto* fitTable = new QPushButton(tr("Fit Table"), this);
    fitTable->setObjectName("fitTableButton");
    fitTable->setToolTip(tr("Show the whole table"));
    auto* fitStringer = new QPushButton(tr("Fit Stringer"), this);
    fitStringer->setObjectName("fitStringerButton");
    fitStringer->setToolTip(tr("Show the stringer as large as it fits"));
    for (QPushButton* button : {fitTable, fitStringer}) {
        // Without auto-default, Enter pressed in a surrounding dialog does not press these
        // buttons; with Tab focus only, a mouse click on them leaves the keyboard focus in the
        // field being edited.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(fitTable, &QPushButton::clicked, m_canvas, &CPreviewCanvas::fitTable);
    connect(fitStringer, &QPushButton::clicked, m_canvas, &CPreviewCanvas::fitStringer);
    auto* hint = new QLabel(tr("Wheel: zoom   Drag: pan"), this);
    hint->setObjectName("previewHint");
    hint->setEnabled(false);
    auto* tools = new QHBoxLayout;
    tools->addWidget(fitTable);
    tools->addWidget(fitStringer);
    // The finished board (the default after a Recompute) or the toolpath, one click apart.
    auto* finished = new QPushButton(tr("Finished Board"), this);
    finished->setObjectName("finishedBoardButton");
    finished->setToolTip(tr("Show the boards as the program leaves them"));
    auto* toolpath = new QPushButton(tr("Toolpath"), this);
    toolpath->setObjectName("toolpathButton");
    toolpath->setToolTip(tr("Show the moves of the program"));
    auto* looks = new QButtonGroup(this);
    // On a row of their own: the pane is narrow beside the page on a small screen.
    auto* lookRow = new QHBoxLayout;
    for (QPushButton* button : {finished, toolpath}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        looks->addButton(button);
        lookRow->addWidget(button);
    }
    lookRow->addStretch();
    looks->setExclusive(true);
    connect(finished, &QPushButton::clicked, m_canvas, [this] { m_canvas->setLook(CPreviewCanvas::Look::FinishedBoard); });
    connect(toolpath, &QPushButton::clicked, m_canvas, [this] { m_canvas->setLook(CPreviewCanvas::Look::Toolpath); });
    // The buttons follow the canvas's look, also when something other than a click changes it. An
    // exclusive group refuses to uncheck its checked button, so on a change to the toolpath
    // finished->setChecked(false) does nothing and toolpath->setChecked(true) unchecks the other.
    // setChecked emits no clicked signal, so setLook is not called again from here.
    auto showLook = [finished, toolpath](CPreviewCanvas::Look look) {
        const bool boards = look == CPreviewCanvas::Look::FinishedBoard;
        finished->setChecked(boards);
        toolpath->setChecked(!boards);
    };
    connect(m_canvas, &CPreviewCanvas::lookChanged, this, showLook);
    // The connection reports later changes only, so the look at the start is set by hand.
    showLook(m_canvas->look());
    tools->addStretch();
    tools->addWidget(hint);

    // The legend: a swatch in each kind's colour and its name, in two columns.
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(6);
    legend->setVerticalSpacing(1);
    // Read once here: a later change of the setup shows only in a pane made anew.
    const std::vector<PreviewLegendEntry> entries = PreviewLegend(session.setup);
    for (size_t i = 0; i < entries.size(); ++i) {
        const PreviewLegendEntry& entry = entries[i];
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(18, 4);
        // A plain QLabel fills itself with its palette's Window colour only when this is on.
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, QColor(entry.colour.r, entry.colour.g, entry.colour.b));
        swatch->setPalette(palette);
        auto* name = new QLabel(QString::fromStdString(entry.name), this);
        name->setObjectName(QString("legend%1").arg(i));
        // Two entries share a row, each with a swatch column and a name column: entry 3 goes to
        // row 1, its swatch in column 2 and its name in column 3.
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
    layout->addLayout(legend);
    m_checkStatus->setObjectName("checkStatus");
    m_checkStatus->setWordWrap(true);
    m_checkStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_checkStatus);

    // Named types holding the pane rather than lambdas, so that the destructor can ask each
    // std::function what it holds. Assigning replaces the callbacks of an earlier pane, and must
    // come before the ShowPreview call below.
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
    // target() gives null for an empty function or one of another type, so the pane is compared
    // only when a BeginCall is really held.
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

// With no check, text, style and tooltip are all set to empty, so nothing of an earlier check
// stays on show.
void CPreviewWnd::showCheck()
{
    // The check of the program the page's Run would write; nothing when there is none.
    const std::optional<CheckResult>& check = m_session.check;
    // With the stair measured on the finished board after it.
    m_checkStatus->setText(check ? QString::fromStdString(WithStairSummary(CheckStatusLine(*check), check->ok(),
                                                                           m_session.simulation))
                                 : QString());
    m_checkStatus->setStyleSheet(check && !check->ok() ? "color: #b00000;" : QString());
    m_checkStatus->setToolTip(check && !check->ok() ? QString::fromStdString(FormatFindings(*check, 10)) : QString());
}

} // namespace torvelix
