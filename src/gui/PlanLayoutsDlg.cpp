/*
 * Plans the boards for a job once, in the constructor, and then only shows, prints or saves that
 * one result. The plan is kept in m_plan; fill turns it into texts and two tables, and the three
 * output actions read it without planning again. They are enabled only when the plan is offered,
 * so their slots do not test it themselves. The dialog is accepted only after the planned file has
 * been written, which is what makes written() meaningful to the caller.
 */
#include "PlanLayoutsDlg.h"

#include "CutSheetPainter.h"
#include "batch/CutList.h"
#include "shared/JobList.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace torvelix {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Makes a read-only cell: the flags leave out ItemIsEditable, so the text can be selected but not
// changed. The table that gets the item through setItem owns it from then on.
QTableWidgetItem* cell(const QString& value, bool right = false)
{
    auto* item = new QTableWidgetItem(value);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The store is kept by reference and its path is read again whenever plannedPath is called, so it
// must outlive the dialog. The session is used only during planning.
PlanLayoutsDlg::PlanLayoutsDlg(PageSession& session, const BatchStore& store, int fixture, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(tr("Plan Layouts"));
    setObjectName(QStringLiteral("planLayoutsDlg"));
    {
        // Each planned layout's program is generated and checked: a moment for a big job.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BoardPlanOptions options;
        options.fixture = fixture;
        // The plan has to exist before the widgets below are set up: the buttons' state and fill
        // both depend on it.
        m_plan = PlanJobBoards(session, store, options);
        QApplication::restoreOverrideCursor();
    }

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("planSummary"));
    m_summary->setWordWrap(true);
    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("planProblems"));
    m_problems->setWordWrap(true);
    m_problems->setStyleSheet(QStringLiteral("color: #b00000"));
    m_layouts = new QTableWidget(this);
    m_layouts->setObjectName(QStringLiteral("planTable"));
    m_totals = new QTableWidget(this);
    m_totals->setObjectName(QStringLiteral("planTotals"));
    for (QTableWidget* table : {m_layouts, m_totals}) {
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    auto* buttons = new QDialogButtonBox(this);
    // The accept role only places the button. The box's accepted signal is not connected, so a
    // click does not close the dialog by itself; writePlanned does that once the file is written.
    m_write = buttons->addButton(tr("Write Planned File"), QDialogButtonBox::AcceptRole);
    m_write->setObjectName(QStringLiteral("writePlanButton"));
    QPushButton* print = buttons->addButton(tr("Print Cut List..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printCutListButton"));
    QPushButton* save = buttons->addButton(tr("Save Cut List..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveCutListButton"));
    buttons->addButton(QDialogButtonBox::Cancel);
    // A plan refused, or one whose programs the check faulted, is never written.
    for (QPushButton* button : {m_write, print, save})
        button->setEnabled(m_plan.offered());
    connect(m_write, &QPushButton::clicked, this, &PlanLayoutsDlg::writePlanned);
    connect(print, &QPushButton::clicked, this, &PlanLayoutsDlg::printCutList);
    connect(save, &QPushButton::clicked, this, &PlanLayoutsDlg::saveCutList);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_problems);
    layout->addWidget(m_layouts, 3);
    layout->addWidget(new QLabel(tr("Boards to pull:"), this));
    layout->addWidget(m_totals, 1);
    layout->addWidget(buttons);
    // Called after all labels and tables are made, since it writes into each of them.
    fill();
    resize(960, 560);
}

std::filesystem::path PlanLayoutsDlg::plannedPath() const { return PlannedFilePath(m_store.path); }

void PlanLayoutsDlg::fill()
{
    const BoardPlan& plan = m_plan;
    // Refusals and faults go into one list, a line each, refusals first. The heading is added only
    // when there is something under it, and an empty list hides the label.
    QStringList problems;
    for (const std::string& line : plan.refused)
        problems << text(line);
    for (const std::string& line : plan.faults)
        problems << text(line);
    if (!problems.isEmpty())
        problems.prepend(tr("The plan cannot be offered:"));
    m_problems->setText(problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!problems.isEmpty());

    if (plan.offered()) {
        // The summary is built in pieces whose numbers are filled in before they are joined. With
        // 12 boards, 144 ft and 8.33 percent waste it starts "12 boards, 144 ft of board, waste
        // 8.3%"; the last percent sign has no digit after it and stays as text.
        QString summary = tr("%1 boards, %2 ft of board, waste %3%")
                              .arg(plan.boards)
                              .arg(plan.feet)
                              .arg(plan.wastePercent(), 0, 'f', 1);
        if (plan.priced)
            summary += tr(", cost %1").arg(plan.cost, 0, 'f', 2);
        // The bound is in money for a priced plan and in feet otherwise, so the unit changes with
        // it. An unpriced plan with a bound of 138 and a gap of 4.35 percent reads "lower bound
        // 138.0 ft" and then the gap to one decimal.
        summary += tr("; lower bound %1 %2, %3% above it")
                       .arg(plan.bound, 0, 'f', 1)
                       .arg(plan.priced ? tr("cost") : tr("ft"))
                       .arg(plan.gapPercent(), 0, 'f', 1);
        summary += plan.optimal ? tr(" (the best plan)") : QString();
        summary += tr(". Every planned layout's program passed the program check.");
        m_summary->setText(summary);
    } else {
        m_summary->setText(tr("No plan."));
    }

    // The headings set the column count, and their order must match the column numbers 0 to 5 used
    // in the setItem calls below.
    const QStringList heads{tr("Layout"), tr("Board"), tr("Material"), tr("Length"), tr("Waste"), tr("Stringers")};
    m_layouts->setColumnCount(static_cast<int>(heads.size()));
    m_layouts->setHorizontalHeaderLabels(heads);
    m_layouts->setRowCount(static_cast<int>(plan.layouts.size()));
    for (int row = 0; row < static_cast<int>(plan.layouts.size()); ++row) {
        const PlanLayout& layout = plan.layouts[static_cast<size_t>(row)];
        QStringList jobs;
        // One text per stringer: job, type and length. The three values go to a single arg call,
        // which fills all places in one pass, so a job name that itself contains "%2" is left as
        // it is.
        for (const BatchRecord& record : layout.records)
            jobs << QStringLiteral("%1 %2 %3")
                        .arg(text(record.job), text(StringerTypeName(record.stringerType)),
                             text(FeetInchesSixteenths(record.stringerLength)));
        m_layouts->setItem(row, 0, cell(QString::number(layout.layout) + (layout.kept ? tr(" (Finished, kept)") : QString())));
        m_layouts->setItem(row, 1, cell(tr("%1 x %2 ft").arg(layout.boards).arg(layout.feet)));
        m_layouts->setItem(row, 2, cell(text(layout.material)));
        m_layouts->setItem(row, 3, cell(text(FeetInchesSixteenths(layout.length)), true));
        m_layouts->setItem(row, 4, cell(QStringLiteral("%1%").arg(layout.wastePercent(), 0, 'f', 1), true));
        // The stringers last: the column that stretches, and the longest.
        m_layouts->setItem(row, 5, cell(jobs.join(QStringLiteral(", "))));
    }
    // The columns are fitted to their contents after the rows are in; earlier there would be only
    // the headings to measure.
    m_layouts->resizeColumnsToContents();
    m_layouts->horizontalHeader()->setStretchLastSection(true);

    // The totals are one row for each entry the plan returns, with a board length and a count in
    // each. With no entries the table keeps its headings and has no rows.
    const std::vector<PlanTotal> totals = plan.totals();
    m_totals->setColumnCount(3);
    m_totals->setHorizontalHeaderLabels({tr("Material"), tr("Board"), tr("Count")});
    m_totals->setRowCount(static_cast<int>(totals.size()));
    for (int row = 0; row < static_cast<int>(totals.size()); ++row) {
        const PlanTotal& total = totals[static_cast<size_t>(row)];
        m_totals->setItem(row, 0, cell(text(total.material)));
        m_totals->setItem(row, 1, cell(tr("%1 ft").arg(total.feet), true));
        m_totals->setItem(row, 2, cell(QString::number(total.boards), true));
    }
    m_totals->resizeColumnsToContents();
    m_totals->horizontalHeader()->setStretchLastSection(true);
}

void PlanLayoutsDlg::writePlanned()
{
    const std::filesystem::path path = plannedPath();
    // On failure the dialog stays open with the plan intact, so the user can try again or cancel.
    if (!WritePlannedJobFile(path, m_store, m_plan)) {
        QMessageBox::warning(this, windowTitle(), text(CannotWriteMessage(path)));
        return;
    }
    // Set before accept, so the path is there when the caller sees the dialog accepted. After a
    // cancel or a failed write it stays empty.
    m_written = path;
    accept();
}

void PlanLayoutsDlg::printCutList()
{
    // The print dialog works on this printer object, so the user's choices are already in it when
    // the sheet is printed. Cancelling there prints nothing and returns to the plan.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The sheet is given the planned file's name, whether or not that file has been written yet.
    if (!PrintCutSheet(printer, CutSheetOf(m_plan, plannedPath().filename().string())))
        QMessageBox::warning(this, windowTitle(), tr("The cut list could not be printed."));
}

void PlanLayoutsDlg::saveCutList()
{
    const std::filesystem::path planned = plannedPath();
    // The suggested name stands beside the planned file: for a planned path jobs/Stairs.txt it is
    // jobs/Stairs_Cut.pdf.
    const QString start = text((planned.parent_path() / (planned.stem().string() + "_Cut.pdf")).string());
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Save Cut List"), start,
                                                        tr("PDF sheet (*.pdf);;Cut list CSV (*.csv)"));
    // An empty name means the file dialog was cancelled.
    if (chosen.isEmpty())
        return;
    const CutSheet sheet = CutSheetOf(m_plan, planned.filename().string());
    const std::filesystem::path path = chosen.toStdString();
    QString problem;
    // The name's ending decides the format, not the filter picked in the dialog: "Stairs.CSV"
    // gives the two lists, and a name with any other ending or none gives a PDF.
    if (chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        // The pull list goes beside the cut list: FILE_Pull.csv.
        const std::filesystem::path pull = path.parent_path() / (path.stem().string() + "_Pull.csv");
        // The pull list is tried only after the cut list was written. If the second write fails,
        // the cut list is already in place and the one message covers both.
        if (!WriteFileAtomically(path, CutListCsv(sheet)) || !WriteFileAtomically(pull, PullListCsv(sheet)))
            problem = tr("The cut list could not be written.");
    } else {
        // The PDF writer returns its own message, and an empty one means success, so both formats
        // end in the same test below.
        problem = WriteCutSheetPdf(sheet, path);
    }
    if (!problem.isEmpty())
        QMessageBox::warning(this, windowTitle(), problem);
}

} // namespace torvelix
