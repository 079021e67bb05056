/*
 * Lists the findings of a program check and tells a callback which move the selected one belongs
 * to. showCheck fills the rows and m_moves side by side, and the selection handler set up in the
 * constructor uses a row's index to find its move. The callback gets nullopt when the current row
 * has no move, when no row is current and once more when the dialog finishes. Rows are grouped by
 * severity, so a row number is not an index into the check's findings.
 */
#include "FindingsDialog.h"

#include "check/CheckReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace torvelix {

namespace {

// CheckHead::None gives an empty text, which leaves the Head column blank.
QString headText(CheckHead head)
{
    switch (head) {
    case CheckHead::Z: return QStringLiteral("Z");
    case CheckHead::W: return QStringLiteral("W");
    case CheckHead::Both: return QStringLiteral("Z and W");
    case CheckHead::None: break;
    }
    return QString();
}

} // namespace

FindingsDialog::FindingsDialog(std::function<void(const std::optional<CheckMove>&)> chosen, QWidget* parent)
    : QDialog(parent)
    , m_chosen(std::move(chosen))
    , m_summary(new QLabel(this))
    , m_list(new QTreeWidget(this))
{
    setObjectName("findingsDialog");
    setWindowTitle(tr("Program Check Findings"));
    m_summary->setObjectName("findingsSummary");
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_list->setObjectName("findingsList");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    // The position column tells the program's word from the table position it comes to.
    m_list->setHeaderLabels({tr("Kind"), tr("Line"), tr("Head"), tr("Position"), tr("Finding"), tr("Program line")});
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // item is null when no row is current; -1 then leads to nullopt below.
        const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
        if (!m_chosen)
            return;
        // A row enters the list just before its move enters m_moves, so the index is checked
        // against the size first.
        if (row >= 0 && static_cast<size_t>(row) < m_moves.size() && m_moves[static_cast<size_t>(row)].present)
            m_chosen(m_moves[static_cast<size_t>(row)]);
        else
            m_chosen(std::nullopt);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
    // The Close button has the reject role, so it arrives as rejected; reject() then emits
    // finished, which clears the mark.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Closed, the preview marks the first error again.
    connect(this, &QDialog::finished, this, [this] {
        if (m_chosen)
            m_chosen(std::nullopt);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(960, 420);
}

void FindingsDialog::showCheck(const std::optional<CheckResult>& check)
{
    m_list->clear();
    // Cleared along with the list, or new rows would find the moves of old ones.
    m_moves.clear();
    if (!check) {
        m_summary->setText(tr("No program to check."));
        return;
    }
    // The cause in the board's terms first, then the counts; errors before warnings.
    QString summary = check->summary.empty() ? QString() : QString::fromStdString(check->summary) + "\n";
    summary += QString::fromStdString(CheckVerdict(*check, true));
    const int listed = static_cast<int>(check->findings.size());
    // The counts can exceed the findings kept: with 150 errors, 70 warnings and 200 findings, the
    // text adds that the first 200 are listed.
    if (listed < check->errors + check->warnings)
        summary += tr(" (the first %1 listed)").arg(listed);
    m_summary->setText(summary);
    // Two passes put errors first while findings of one severity keep their order.
    for (CheckSeverity severity : {CheckSeverity::Error, CheckSeverity::Warning})
        for (const CheckFinding& finding : check->findings) {
            if (finding.severity != severity)
                continue;
            const QString sentence = QString::fromStdString(finding.message);
            auto* item = new QTreeWidgetItem({severity == CheckSeverity::Error ? tr("error") : tr("warning"),
                                              QString::number(finding.line), headText(finding.head),
                                              QString::fromStdString(finding.numbers), sentence,
                                              QString::fromStdString(finding.text).trimmed()});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            // The column has a fixed width, so the tooltip gives the sentence in full.
            item->setToolTip(4, sentence);
            if (severity == CheckSeverity::Error)
                item->setForeground(0, QColor(0xb0, 0, 0));
            m_list->addTopLevelItem(item);
            // Added even when the finding has no move, to keep indexes equal to row numbers.
            m_moves.push_back(finding.move);
        }
    // Done after filling, as the widths come from the rows' contents.
    for (int column = 0; column < 4; ++column)
        m_list->resizeColumnToContents(column);
    m_list->setColumnWidth(4, 420);
}

} // namespace torvelix
