#include "StairPage.h"

#include "FieldWidget.h"
#include "ComboItems.h"
#include "DrawingActions.h"
#include "QtOperator.h"
#include "ReadOnlyField.h"
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "shared/PageDrawing.h"
#include "pages/RunStatus.h"
#include "StairAdvice.h"
#include "TwoSettingsPanel.h"
#include "pages/StairPageController.h"
#include "stair/StairFigures.h"
#include "shared/ControllerRun.h"
#include "util/CText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace torvelix {

namespace {

// The stair figures beside the material length: object name and caption.
struct FigureSpec {
    // The label's object name and also its key in m_figures. showFigures uses the same texts, so a
    // rename must be made in both places.
    const char* name;
    const char* caption;
};
constexpr FigureSpec kFigures[] = {
    {"totalRiseFigure", "Total Rise:"},
    {"totalRunFigure", "Total Run:"},
    {"pitchFigure", "Pitch:"},
    {"pitchLengthFigure", "Length Along Pitch:"},
    {"runTimeFigure", "Run Time:"},
};
// How long typing pauses before the page recomputes from the fields as typed.
constexpr int kTypingPauseMs = 350;
constexpr const char* kNoFigure = "\u2014"; // a dash: no figure for the fields as they stand

} // namespace

StairPage::StairPage(PageSession& session, QWidget* parent)
    : SheetPage(parent)
    , m_session(session)
    , m_operator(std::make_unique<QtOperator>(session, this, [this](FieldId id) { return fieldWidget(id); }))
{
}

// Defined where QtOperator and StairPageController are complete types, which unique_ptr needs to
// delete them.
StairPage::~StairPage() = default;

void StairPage::setConfigurationDialog(std::function<bool()> dialog)
{
    m_operator->configurationDialog = std::move(dialog);
}

void StairPage::build(std::unique_ptr<StairPageController> controller)
{
    m_controller = std::move(controller);
    const PageDescription& description = m_controller->description();
    const std::vector<PageButton>& pageButtons = description.buttons;
    // The figures follow the fields as they are typed: a short pause in typing
    // recomputes, as leaving the field would, without a message box or a focus move.
    m_typingPause = new QTimer(this);
    m_typingPause->setObjectName("typingPause");
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &StairPage::onTypingPaused);
    auto* grid = new QGridLayout;
    auto* jobBox = new QGroupBox("Current Job:", this);
    auto* jobGrid = new QGridLayout(jobBox);
    int row = 0;
    int jobRow = 0;
    for (const PageRowDescription& pageRow : description.rows) {
        const FieldDescription& spec = DescribeField(pageRow.id);
        // The stringers to cut and the configuration file belong to the current job.
        const bool inJob = spec.id == FieldId::StringersToCut || spec.id == FieldId::ConfigurationFile;
        QGridLayout* target = inJob ? jobGrid : grid;
        const int at = inJob ? jobRow++ : row++;
        QWidget* owner = inJob ? static_cast<QWidget*>(jobBox) : this;
        auto* label = new QLabel(spec.row, owner);
        label->setObjectName(QString(spec.name) + "Label");
        const char* tip = spec.tip;
        m_labels[spec.id] = label;
        target->addWidget(label, at, 0);
        // The field's control beside its label: named, the label's buddy, with the tip.
        const auto place = [&](QWidget* control) {
            control->setObjectName(spec.name);
            label->setBuddy(control);
            if (tip) {
                control->setToolTip(tip);
                label->setToolTip(tip);
            }
            target->addWidget(control, at, 1);
        };
        if (spec.kind == FieldKind::List) {
            auto* combo = new QComboBox(owner);
            place(combo);
            m_lists[spec.id] = combo;
            connect(combo, &QComboBox::currentIndexChanged, this, [this, id = spec.id](int) {
                if (!m_pushing)
                    handle([this, id] { m_controller->listChanged(id); });
            });
        } else {
            auto* edit = new QLineEdit(owner);
            place(edit);
            m_edits[spec.id] = edit;
            if (const char* unit = spec.unit) {
                auto* unitLabel = new QLabel(unit, owner);
                unitLabel->setObjectName(QString(spec.name) + "Unit");
                target->addWidget(unitLabel, at, 2);
                m_units[spec.id] = unitLabel;
            }
            if (spec.kind == FieldKind::Shown) {
                MarkReadOnly(edit);
            } else {
                if (spec.kind == FieldKind::Count)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                connect(edit, &QLineEdit::editingFinished, this, [this, id = spec.id] {
                    m_typingPause->stop();
                    m_typedEdit = nullptr;
                    if (!m_pushing)
                        handle([this, id] { m_controller->editLeft(id); });
                });
                connect(edit, &QLineEdit::textEdited, this, [this, edit] {
                    m_typedEdit = edit;
                    m_typingPause->start();
                });
            }
        }
    }

    auto* run = new QPushButton("Run", this);
    run->setObjectName("runButton");
    auto* configuration = new QPushButton("Configuration", this);
    configuration->setObjectName("configurationButton");
    auto* setup = new QPushButton("Setup", this);
    setup->setObjectName("setupButton");
    for (QPushButton* button : {run, configuration, setup})
        button->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, &StairPage::onRun);
    m_run = run;
    connect(configuration, &QPushButton::clicked, this, [this] { handle([this] { m_controller->configure(); }); });
    connect(setup, &QPushButton::clicked, this, [this] { handle([this] { m_controller->setup(); }); });

    // The stair figures, and under them the field message while a field does not read.
    auto* figuresBox = new QGroupBox("Stair Figures", this);
    figuresBox->setObjectName("figuresBox");
    auto* figures = new QGridLayout(figuresBox);
    figures->setVerticalSpacing(2);
    int figure = 0;
    for (const FigureSpec& spec : kFigures) {
        auto* caption = new QLabel(spec.caption, figuresBox);
        auto* value = new QLabel(kNoFigure, figuresBox);
        value->setObjectName(spec.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_figures[spec.name] = value;
        figures->addWidget(caption, figure / 2, figure % 2 * 2);
        figures->addWidget(value, figure / 2, figure % 2 * 2 + 1);
        ++figure;
    }
    figures->setColumnStretch(1, 1);
    figures->setColumnStretch(3, 1);
    // Why the length stayed when a field changed (the fixture pins set it).
    m_lengthNote = new QLabel(figuresBox);
    m_lengthNote->setObjectName("lengthNote");
    m_lengthNote->setWordWrap(true);
    m_lengthNote->hide();
    figures->addWidget(m_lengthNote, (figure + 1) / 2, 0, 1, 4);
    m_fieldMessage = new QLabel(this);
    m_fieldMessage->setObjectName("fieldMessage");
    m_fieldMessage->setWordWrap(true);
    QPalette warning = m_fieldMessage->palette();
    warning.setColor(QPalette::WindowText, QColor(190, 0, 0));
    m_fieldMessage->setPalette(warning);
    m_fieldMessage->hide();
    m_statusArea = new QVBoxLayout;
    m_statusArea->setObjectName("statusArea");
    m_statusArea->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run);
    buttons->addWidget(configuration);
    buttons->addWidget(setup);
    // The form scrolls as a whole inside the page, under the page tabs, and never
    // sideways: the page is never narrower than its form with the scroll bar beside it.
    m_form = new QWidget;
    m_form->setObjectName("pageForm");
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("pageScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_scroll);
    auto* layout = new QVBoxLayout(m_form);
    layout->addLayout(grid);
    layout->addWidget(figuresBox);
    layout->addWidget(m_fieldMessage);
    layout->addWidget(jobBox);
    layout->addLayout(buttons);
    m_twoSettings = new TwoSettingsPanel(*m_controller, m_session, *m_operator, m_run, this);
    layout->addWidget(m_twoSettings);
    // The choice recomputes: the preview, the check line and the figures show the
    // program the Run writes next (setting 1 of 2, or the one program again).
    connect(m_twoSettings, &TwoSettingsPanel::choiceChanged, this, [this](bool chosen) {
        if (!m_pushing)
            handle([this, chosen] {
                m_controller->chooseTwoSettings(chosen);
                m_controller->ReadLengths();
            });
    });

    // The pages' own buttons: shift and clear the start on the fixture, return to the batch.
    struct Extra {
        PageButton button;
        const char* text;
        const char* name;
    } extras[] = {
        {PageButton::ShiftStringer, "Shift Stringer", "shiftStringerButton"},
        {PageButton::ClearYPosition, "Clear Y Position", "clearYPositionButton"},
        {PageButton::ReturnStringer, "Return Stringer", "returnStringerButton"},
    };
    auto* extraButtons = new QHBoxLayout;
    for (const Extra& extra : extras) {
        if (std::find(pageButtons.begin(), pageButtons.end(), extra.button) == pageButtons.end())
            continue;
        auto* button = new QPushButton(extra.text, this);
        button->setObjectName(extra.name);
        button->setAutoDefault(false);
        m_buttons[extra.button] = button;
        extraButtons->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, which = extra.button] { handle([this, which] { m_controller->buttonClicked(which); }); });
    }
    layout->addLayout(extraButtons);
    layout->addLayout(m_statusArea);
    layout->addWidget(new DrawingActions([this] { return drawingSheets(); },
                                         [this] { return QString::fromStdString(drawingName()); }, this));
    m_advice = new StairAdvice(m_session, *this);
    layout->addWidget(m_advice);
    layout->addStretch();
    m_scroll->setWidget(m_form);
    keepFormWidth();
}

void StairPage::keepFormWidth()
{
    // Lists that gained longer names, or fields shown again, widen the form.
    const int least = m_form->minimumSizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width();
    if (m_scroll->minimumWidth() != least)
        m_scroll->setMinimumWidth(least);
}

QSize StairPage::sizeHint() const
{
    // The form as it would like to be, beside its scroll bar; as tall as the scroll
    // area offers (the sheet gives the page what the window has).
    const QSize form = m_form ? m_form->sizeHint() : QSize();
    return QSize(form.width() + m_scroll->verticalScrollBar()->sizeHint().width(), SheetPage::sizeHint().height());
}

std::string StairPage::programFileName() const
{
    // A file already saved wins. When the result is empty, drawingName falls back to a name for
    // the page.
    if (!m_operator->lastSavedFile().empty())
        return m_operator->lastSavedFile().string();
    if (!m_session.pages.autoOutputName.empty() && !m_session.setup.autorunPath.empty())
        return (std::filesystem::path(m_session.setup.controllerPath) / m_session.pages.autoOutputName).string();
    return {};
}

std::string StairPage::drawingName() const
{
    const std::string program = programFileName();
    // stem drops the folder and the last extension: "jobs/stair12.txt" gives "stair12".
    if (!program.empty())
        return std::filesystem::path(program).stem().string();
    const char* names[] = {"box-stringer", "open-stringer", "miter-rise-stringer", "open-rise-stringer"};
    // The list is indexed by page: 2 gives "miter-rise-stringer". The bound 4 is the length of the
    // list and must grow with it; an index outside it gives "stringer".
    const int index = m_controller->pageIndex();
    return index >= 0 && index < 4 ? names[index] : "stringer";
}

std::vector<DrawingSheet> StairPage::drawingSheets()
{
    // The drawing is of the job the fields describe now, the whole stringer (with both
    // settings on it where two are chosen); then the preview shows again the program the
    // Run writes next.
    handle([this] { m_controller->recomputeWholeStringer(); });
    DrawingSheet sheet = PageDrawingSheet(*m_controller, programFileName());
    if (m_twoSettings && m_twoSettings->takesRun()) {
        m_twoSettings->addToDrawing(sheet);
        handle([this] { m_controller->Recompute(); });
    }
    if (sheet.stringers.empty()) {
        QMessageBox::information(this, tr("Drawing"),
                                 tr("There is nothing to draw yet: enter the job (material, fixture, rises, "
                                    "rise and run) first."));
        return {};
    }
    return {std::move(sheet)};
}

QWidget* StairPage::fieldWidget(FieldId id) const
{
    return FieldWidget(m_edits, m_lists, id);
}

void StairPage::pullFields()
{
    // Hidden and disabled controls are read as well. A list with nothing selected comes over as
    // -1.
    PageFields& fields = m_controller->fields();
    for (const auto& [id, edit] : m_edits)
        fields.setText(id, edit->text().toStdString());
    for (const auto& [id, combo] : m_lists)
        fields[id].selection = combo->currentIndex();
}

void StairPage::pushFields(QLineEdit* keepTyped)
{
    m_pushing = true;
    PageFields& fields = m_controller->fields();
    for (const auto& [id, edit] : m_edits) {
        const QString text = QString::fromStdString(fields.text(id));
        if (edit->text() != text && edit != keepTyped)
            edit->setText(text);
    }
    for (const auto& [id, label] : m_labels) {
        const FieldState& state = fields[id];
        label->setVisible(state.visible);
        fieldWidget(id)->setVisible(state.visible);
        if (auto unit = m_units.find(id); unit != m_units.end())
            unit->second->setVisible(state.visible);
        fieldWidget(id)->setEnabled(state.enabled);
    }
    for (const auto& [button, widget] : m_buttons)
        widget->setVisible(m_controller->showsButton(button));
    for (const auto& [id, combo] : m_lists) {
        const FieldState& state = fields[id];
        SetComboItems(combo, state.items);
        combo->setCurrentIndex(state.selection);
    }
    m_pushing = false;
    showFigures();
    if (m_advice)
        m_advice->refresh();
    keepFormWidth();
}

void StairPage::showFigures()
{
    StairPageController& controller = *m_controller;
    // The figures stand for the job the page would cut: none before the page has a
    // material length for its fields. (The field message under them and a Run refused
    // follow the controller's invalid-field state.)
    const bool figures = !controller.materialLengthText().empty();
    const StairJob& job = controller.job();
    const StairFigures stair = ComputeStairFigures(job.rises, job.riseHeight, job.run);
    auto show = [this, figures](const char* name, const std::string& text) {
        m_figures[name]->setText(figures && !text.empty() ? QString::fromStdString(text) : QString(kNoFigure));
    };
    show("totalRiseFigure", CFormat("%.3f in", stair.totalRise));
    show("totalRunFigure", CFormat("%.3f in", stair.totalRun));
    show("pitchFigure", CFormat("%.2f\u00b0", stair.pitchDegrees));
    show("pitchLengthFigure", CFormat("%.3f in", stair.pitchLength));
    // The run time the program check estimates for the program the page's Run would write.
    const std::optional<CheckResult>& check = m_session.check;
    show("runTimeFigure", check ? FormatRunTime(check->figures.runSeconds) : std::string());

    const QString note = QString::fromStdString(controller.lengthNote());
    m_lengthNote->setText(note);
    m_lengthNote->setVisible(!note.isEmpty());

    // A field that does not read: its message under the figures (no box on every
    // keystroke), the field tinted, and no Run until it reads.
    const std::optional<FieldProblem>& invalid = controller.invalidField();
    m_fieldMessage->setText(invalid ? QString::fromStdString(invalid->message) : QString());
    m_fieldMessage->setVisible(invalid.has_value());
    m_run->setEnabled(!invalid && !m_session.readOnly); // a read-only shop runs nothing
    if (m_twoSettings)
        m_twoSettings->refresh();
    const std::optional<FieldId> marked = invalid ? std::optional<FieldId>(invalid->id) : std::nullopt;
    if (marked != m_markedField) {
        for (const std::optional<FieldId>& id : {m_markedField, marked})
            if (id && m_edits.count(*id))
                m_edits.at(*id)->setStyleSheet(id == marked ? "QLineEdit { background: #ffe4e4; }" : "");
        m_markedField = marked;
    }
}

// The pull comes first so that the controller works on what the controls hold now; the push shows
// what the event changed. The methods above can call this template because it is instantiated in
// this file; a call from another file would not find its body.
template <typename Event>
void StairPage::handle(Event event)
{
    emit statusChanged(QString()); // a new action: the last Run's line goes
    pullFields();
    event();
    pushFields();
}

void StairPage::onTypingPaused()
{
    QLineEdit* typed = std::exchange(m_typedEdit, nullptr);
    if (!typed || m_pushing || !typed->isVisible())
        return;
    const auto found = std::find_if(m_edits.begin(), m_edits.end(), [typed](const auto& entry) { return entry.second == typed; });
    if (found == m_edits.end())
        return;
    const FieldId id = found->first;
    // As leaving the field does, but the operator is still in it: no box, no focus
    // move, and the text typed stays as it is while the rest of the page follows.
    emit statusChanged(QString());
    pullFields();
    m_operator->setQuiet(true);
    m_controller->editLeft(id);
    m_operator->setQuiet(false);
    pushFields(typed);
}

void StairPage::onRun()
{
    if (m_twoSettings && m_twoSettings->takesRun()) {
        // Two settings chosen: the Run writes the next of them.
        emit runStarted();
        bool written = false;
        handle([this, &written] { written = m_twoSettings->run(); });
        emit statusChanged(QString::fromStdString(m_twoSettings->statusLine(written)));
        emit runFinished();
        return;
    }
    emit runStarted();
    bool written = false;
    handle([this, &written] { written = m_controller->run(); });
    if (written) {
        const StairJob& job = m_controller->job();
        const double length = CAtof(m_controller->materialLengthText().c_str());
        const std::optional<CheckResult>& check = m_session.check;
        const std::string line = PageRunStatus(m_session.pages.lastProgram, job.rises, length,
                                               check ? CheckVerdict(*check, false) : std::string());
        emit statusChanged(
            QString::fromStdString(WithControllerNote(WithWarningsNamed(line, check ? &*check : nullptr), m_session)));
    } else if (m_controller->refusedByCheck() && m_session.check) {
        emit statusChanged(QString::fromStdString(NothingWrittenStatus(*m_session.check)));
    }
    emit runFinished();
}

void StairPage::enterFields(const std::vector<std::pair<FieldId, std::string>>& values)
{
    // One handle serves the whole list, so the controls are read once and shown once. Texts are
    // set one at a time: while the first field is handled, the later ones still hold their old
    // values.
    handle([this, &values] {
        for (const auto& [id, text] : values) {
            m_controller->fields().setText(id, text);
            m_controller->editLeft(id);
        }
    });
}

void StairPage::activatePage()
{
    // Activation fills the fields from the job: nothing is read from the controls first.
    m_controller->activate();
    pushFields();
}

bool StairPage::leavePage()
{
    // leave judges what the controls hold now, so they are read first. They are shown again even
    // when the page may not be left, so that the field message and tint are up to date. Without
    // handle the status line stays as it is.
    pullFields();
    const bool mayLeave = m_controller->leave();
    pushFields();
    return mayLeave;
}

} // namespace torvelix
