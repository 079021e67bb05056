#include "CBatchPage.h"

#include "PlainButton.h"
#include "ComboItems.h"
#include "DrawingActions.h"
#include "CInfoDlg.h"
#include "LabelPrinting.h"
#include "PlanLayoutsDlg.h"
#include "QtOperator.h"
#include "ReadOnlyField.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "batch/BatchDrawing.h"
#include "batch/BatchGenerate.h"
#include "pages/BatchPageController.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace torvelix {

namespace {

// A selected line keeps its run colour: the highlight behind it is light, so grey, red
// and blue all stay readable on it.
class LineColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        if (colour.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, colour.value<QBrush>());
    }
};

QColor colourOf(LineColour colour)
{
    switch (colour) {
    case LineColour::Skip: return QColor(127, 127, 127);
    case LineColour::Run: return QColor(255, 0, 0);
    case LineColour::Finished: return QColor(0, 0, 255);
    }
    return QColor(127, 127, 127);
}

Qt::CheckState checkOf(LineCheck check)
{
    switch (check) {
    case LineCheck::Unchecked: return Qt::Unchecked;
    case LineCheck::Checked: return Qt::Checked;
    case LineCheck::Indeterminate: return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

QLineEdit* readOnlyEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    MarkReadOnly(edit);
    return edit;
}

QLabel* label(const char* text, const char* name, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CBatchPage::CBatchPage(PageSession& session, WindowCalls& window, QWidget* parent)
    : SheetPage(parent)
    , m_operator(std::make_unique<QtOperator>(session, this, nullptr))
    , m_controller(std::make_unique<BatchPageController>(session, window, *m_operator))
    , m_path(readOnlyEdit("pathEdit", this))
    , m_list(new QListWidget(this))
    , m_header(new QLabel(this))
    , m_headerScroll(new QScrollArea(this))
    , m_fixture(new QComboBox(this))
    , m_layoutsInList(readOnlyEdit("layoutsInList", this))
    , m_layoutsRemaining(readOnlyEdit("layoutsRemaining", this))
    , m_labels(std::make_unique<LabelPrinting>(this))
    , m_session(session)
    , m_window(window)
{
    setObjectName("batchPage");
    // Labels print on the system's printer and go into PDF files through this page, on
    // the shop's label (shop.ini), remembering the printer chosen the first time.
    m_labels->labelWidth = [&session] { return static_cast<double>(session.shop.labelWidth); };
    m_labels->labelHeight = [&session] { return static_cast<double>(session.shop.labelHeight); };
    m_labels->rememberedPrinter = [&session] { return session.shop.labelPrinter; };
    m_labels->rememberPrinter = [&session](const std::string& name) { session.shop.labelPrinter = name; };
    window.labelOutput.print = [this](const std::vector<Label>& labels, int copies) {
        return m_labels->print(labels, copies);
    };
    window.labelOutput.writePdf = [this](const std::vector<Label>& labels, const std::filesystem::path& pdf) {
        return m_labels->writePdf(labels, pdf);
    };
    m_controller->progress = [this](int done, int total) { showProgress(done, total); };

    m_list->setObjectName("stringerList");
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setWordWrap(false);
    m_list->setUniformItemSizes(true); // a job file may list thousands of stringers
    m_list->setItemDelegate(new LineColourDelegate(m_list));
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Highlight, QColor(204, 232, 255));
    m_list->setPalette(palette);
    // The list may be narrower than its lines: it scrolls sideways, and the header with it.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(40, 'M')));
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_fixture->setObjectName("fixtureCombo");

    m_header->setObjectName("stringerListHeader");
    m_header->setFont(m_list->font());
    m_header->setTextFormat(Qt::PlainText);
    m_headerScroll->setObjectName("stringerListHeaderScroll");
    m_headerScroll->setWidget(m_header);
    m_headerScroll->setFrameShape(QFrame::NoFrame);
    m_headerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerScroll->setFocusPolicy(Qt::NoFocus);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, m_headerScroll->horizontalScrollBar(),
            &QScrollBar::setValue);

    // What the line colours say.
    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel("Colours:", this));
    const struct {
        LineColour colour;
        const char* text;
        const char* name;
    } meanings[] = {
        {LineColour::Run, "to run", "legendRun"},
        {LineColour::Finished, "finished", "legendFinished"},
        {LineColour::Skip, "skipped", "legendSkip"},
    };
    for (const auto& meaning : meanings) {
        auto* text = new QLabel(meaning.text, this);
        text->setObjectName(meaning.name);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, colourOf(meaning.colour));
        text->setPalette(palette);
        legend->addWidget(text);
    }
    legend->addStretch();

    QPushButton* browse = PlainButton("Browse", "browseButton", this);
    QPushButton* run = PlainButton("Run", "runButton", this);
    QPushButton* edit = PlainButton("Edit", "editButton", this);
    QPushButton* info = PlainButton("Info", "infoButton", this);
    QPushButton* printLabels = PlainButton("Print Labels", "printLabelsButton", this);
    QPushButton* labelsPdf = PlainButton("Save Labels as PDF...", "saveLabelsPdfButton", this);
    QPushButton* setup = PlainButton("Setup", "setupButton", this);
    QPushButton* plan = PlainButton("Plan Layouts...", "planLayoutsButton", this);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(label("Path:", "pathLabel", m_path, this));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);

    // While a layout's setting 2 awaits: what the operator does before its Run.
    m_settingsNext = new QLabel(this);
    m_settingsNext->setObjectName("settingsNext");
    m_settingsNext->setWordWrap(true);
    m_settingsNext->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_settingsNext->hide();
    m_run = run;

    auto* actions = new QHBoxLayout;
    for (QPushButton* action : {run, edit, info, printLabels, labelsPdf})
        actions->addWidget(action);
    // The drawing of the selected line's layout: each of its stringers with its label.
    actions->addWidget(new DrawingActions(
        [this, &session]() -> std::vector<DrawingSheet> {
            BatchSession& batch = m_controller->batch();
            if (batch.selectedLayout < 0) {
                QMessageBox::information(this, tr("Drawing"), tr("Select a stringer of the layout to draw first."));
                return {};
            }
            // A layout whose stringers would be drawn over each other is not drawn, as
            // it is not cut (a layout cut before is drawn whole: Finished counts as Run).
            std::vector<BatchRecord> records = batch.store.layout(batch.selectedLayout);
            for (BatchRecord& record : records)
                if (record.runFlag == kRunFlagFinished)
                    record.runFlag = kRunFlagRun;
            const std::vector<ShortStringerLength> shortLengths =
                ShortStringerLengths(session, records, m_controller->fixture());
            if (!shortLengths.empty()) {
                QString text;
                for (const ShortStringerLength& s : shortLengths)
                    text += (text.isEmpty() ? "" : "\n")
                            + QString::fromStdString(
                                ShortLengthMessage(records[static_cast<size_t>(s.recordIndex)], s));
                QMessageBox::warning(this, tr("Drawing"), text);
                return {};
            }
            const std::filesystem::path program = m_operator->lastSavedFile();
            DrawingSheet sheet =
                LayoutDrawingSheet(session, batch, batch.selectedLayout, m_controller->fixture(), program.string());
            if (sheet.stringers.empty()) {
                QMessageBox::information(this, tr("Drawing"), tr("This layout has no stringer to cut."));
                return {};
            }
            // A layout cut in two settings: both, and the slide between them.
            if (const LayoutSettings* settings = m_controller->settingsOf(batch.selectedLayout))
                AddTwoSettingsToDrawing(sheet, settings->settings);
            return {std::move(sheet)};
        },
        [this] { return QStringLiteral("layout-%1").arg(m_controller->batch().selectedLayout + 1); }, this));
    actions->addStretch();

    auto* fields = new QGridLayout;
    fields->addWidget(label("Fixture Position:", "fixtureComboLabel", m_fixture, this), 0, 0);
    fields->addWidget(m_fixture, 0, 1);
    fields->addWidget(setup, 0, 2);
    fields->addWidget(label("Layouts in List:", "layoutsInListLabel", m_layoutsInList, this), 1, 0);
    fields->addWidget(m_layoutsInList, 1, 1);
    fields->addWidget(plan, 1, 2);
    fields->addWidget(label("Layouts Remaining:", "layoutsRemainingLabel", m_layoutsRemaining, this), 2, 0);
    fields->addWidget(m_layoutsRemaining, 2, 1);
    fields->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(m_headerScroll);
    layout->addWidget(m_list, 1);
    layout->addLayout(legend);
    layout->addWidget(m_settingsNext);
    layout->addLayout(actions);
    layout->addLayout(fields);

    connect(browse, &QPushButton::clicked, this, [this] {
        handle([this] { m_controller->browse(); });
        closeProgress(); // a lengths file that ended on a bad line never counted its last
    });
    connect(run, &QPushButton::clicked, this, [this] {
        emit runStarted();
        bool written = false;
        handle([this, &written] { written = m_controller->run(); });
        // What was written, or what kept the Run from writing anything.
        if (written || !m_controller->runStatus().empty())
            emit statusChanged(QString::fromStdString(m_controller->runStatus()));
        emit runFinished();
    });
    connect(plan, &QPushButton::clicked, this, &CBatchPage::planLayouts);
    connect(edit, &QPushButton::clicked, this, [this] { handle([this] { m_controller->edit(); }); });
    connect(info, &QPushButton::clicked, this, &CBatchPage::showInformation);
    connect(printLabels, &QPushButton::clicked, this, [this] { handle([this] { m_controller->printLabels(); }); });
    connect(labelsPdf, &QPushButton::clicked, this, [this] {
        std::optional<std::filesystem::path> pdf;
        handle([this, &pdf] { pdf = m_controller->saveLabelsAsPdf(); });
        if (pdf) // where the labels went, in the status line
            emit statusChanged(tr("Saved the labels to %1").arg(QString::fromStdString(pdf->string())));
    });
    // After Setup the fixture list shows what the dialog left (the sheet has already
    // made its preview pane again for the new table).
    connect(setup, &QPushButton::clicked, this, [this] { handle([this] { m_controller->setup(); }); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            handle([this, row] { m_controller->selectLine(row); });
    });
    connect(m_list, &QListWidget::itemChanged, this, &CBatchPage::onItemChanged);
    connect(m_fixture, &QComboBox::activated, this,
            [this](int index) { handle([this, index] { m_controller->fixtureChanged(index); }); });
}

CBatchPage::~CBatchPage() { m_window.labelOutput = {}; }

void CBatchPage::planLayouts()
{
    if (m_controller->batch().store.path.empty() || m_controller->batch().store.layoutsInList() == 0) {
        QMessageBox::information(this, tr("Plan Layouts"), tr("Browse for a job file with stringer lengths first."));
        return;
    }
    PlanLayoutsDlg dialog(m_session, m_controller->batch().store, m_controller->fixture(), this);
    // The plan's checks drew on the preview: the selected layout is drawn again.
    const int line = m_controller->selectedLine();
    if (line >= 0)
        handle([this, line] { m_controller->selectLine(line); });
    if (dialog.exec() != QDialog::Accepted || dialog.written().empty())
        return;
    const std::filesystem::path written = dialog.written();
    handle([this, written] { m_controller->openFile(written); });
}

template <typename Event>
void CBatchPage::handle(Event event)
{
    emit statusChanged(QString()); // a new action: the last Run's line goes
    event();
    refresh();
}

void CBatchPage::activatePage()
{
    m_controller->activate();
    refresh();
}

bool CBatchPage::leavePage()
{
    m_controller->leave();
    return true;
}

void CBatchPage::refresh()
{
    refreshList();
    refreshHeader();
    refreshFixtures();
    m_path->setText(QString::fromStdString(m_controller->pathText()));
    m_layoutsInList->setText(QString::fromStdString(m_controller->layoutsInListText()));
    m_layoutsRemaining->setText(QString::fromStdString(m_controller->layoutsRemainingText()));
    // A layout cut in two settings: the Run writes setting 2 next, after the slide.
    const QString next = QString::fromStdString(m_controller->settingsLine());
    m_settingsNext->setText(next);
    m_settingsNext->setVisible(!next.isEmpty());
    m_run->setText(QString::fromStdString(m_controller->runLabel()));
    // Label actions have nothing to do while Setup leaves labels off: they say so instead.
    const bool labels = m_session.setup.printLabels != 0;
    for (const char* name : {"printLabelsButton", "saveLabelsPdfButton"}) {
        if (auto* action = findChild<QPushButton*>(name)) {
            action->setEnabled(labels);
            action->setToolTip(labels ? QString() : tr("Labels are off: turn on Print Labels in Setup, then run the layout."));
        }
    }
}

void CBatchPage::refreshList()
{
    // Nothing set here is the operator's doing: no selection or check event follows.
    const QSignalBlocker blocker(m_list);
    const std::vector<BatchListLine>& lines = m_controller->lines();
    const int count = static_cast<int>(lines.size());
    // The items are updated where they stand when the count is unchanged: this may run
    // inside the list's own check-box click, which must not lose its item.
    // The texts are set again only when the list was built again (a file of 100,000
    // records is not formatted on every click).
    const bool newTexts = m_list->count() != count || m_shownListVersion != m_controller->listVersion();
    m_shownListVersion = m_controller->listVersion();
    if (m_list->count() != count) {
        m_list->clear();
        for (int row = 0; row < count; ++row) {
            auto* item = new QListWidgetItem;
            // Clicks give checked and unchecked only; the third state (Finished) is the run's.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked); // an item without a check state shows no box
            m_list->addItem(item);
        }
    }
    for (int row = 0; row < count; ++row) {
        const BatchListLine& line = lines[static_cast<size_t>(row)];
        QListWidgetItem* item = m_list->item(row);
        // The code column after the record's fields; the verdict in words on the tooltip.
        if (newTexts) {
            QString text = QString::fromStdString(m_controller->lineText(row));
            if (!line.code.empty())
                text += "  " + QString::fromUtf8(line.code.data(), static_cast<qsizetype>(line.code.size()));
            QString tip = QString::fromUtf8(line.verdict.data(), static_cast<qsizetype>(line.verdict.size()));
            // A stringer its Run would refuse for its length says so on its line.
            if (line.shortLength) {
                text += "  SHORT LENGTH";
                tip = QString::fromStdString(m_controller->lengthProblem(row)) + (tip.isEmpty() ? "" : "\n") + tip;
            }
            if (item->text() != text || item->toolTip() != tip) {
                item->setText(text);
                item->setToolTip(tip);
            }
        }
        // A refused record's line is there to be seen, not checked.
        const Qt::ItemFlags flags = line.refused ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (item->flags() != flags)
            item->setFlags(flags);
        const QColor colour = colourOf(line.colour);
        if (item->foreground().color() != colour)
            item->setForeground(colour);
        if (item->checkState() != checkOf(line.check))
            item->setCheckState(checkOf(line.check));
    }
    const int selected = m_controller->selectedLine();
    m_list->setCurrentRow(selected >= 0 && selected < count ? selected : -1);
}

void CBatchPage::refreshHeader()
{
    const std::vector<std::string>& header = m_controller->headerLines();
    QString text;
    for (const std::string& line : header)
        text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    m_header->setText(text);
    // The names stand over the lines' text, which begins after each item's check box.
    const int indent = m_list->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                       + 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6;
    m_header->setContentsMargins(indent + m_list->frameWidth(), 0, 0, 0);
    m_header->adjustSize();
    m_headerScroll->setFixedHeight(m_header->sizeHint().height());
    m_headerScroll->horizontalScrollBar()->setValue(m_list->horizontalScrollBar()->value());
}

void CBatchPage::refreshFixtures()
{
    const QSignalBlocker blocker(m_fixture);
    SetComboItems(m_fixture, m_controller->fixtureNames());
    const int fixture = m_controller->fixture();
    m_fixture->setCurrentIndex(fixture >= 0 && fixture < m_fixture->count() ? fixture : -1);
}

void CBatchPage::onItemChanged(QListWidgetItem* item)
{
    const int row = m_list->row(item);
    if (row < 0)
        return;
    const LineCheck state = item->checkState() == Qt::Checked     ? LineCheck::Checked
                            : item->checkState() == Qt::Unchecked ? LineCheck::Unchecked
                                                                  : LineCheck::Indeterminate;
    // The controller may put the check back (a "No" to its question): shown afterwards.
    handle([this, row, state] { m_controller->checkChanged(row, state); });
}

void CBatchPage::showInformation()
{
    const std::vector<std::string> lines = m_controller->information();
    if (lines.empty())
        return;
    CInfoDlg dialog(lines, this);
    dialog.exec();
}

void CBatchPage::showProgress(int done, int total)
{
    if (total <= 0)
        return;
    if (!m_progress) {
        m_progress = new QProgressDialog("Computing stringer lengths...", QString(), 0, total, this);
        m_progress->setObjectName("progressDialog");
        m_progress->setWindowTitle(window()->windowTitle());
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(500); // a short file is done before it would show
    }
    m_progress->setMaximum(total);
    // A modal progress dialog lets the window paint itself as the value moves on.
    m_progress->setValue(std::min(done, total));
    if (done >= total)
        closeProgress();
}

void CBatchPage::closeProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

} // namespace torvelix
