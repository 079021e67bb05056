/*
 * Works out stairs from a total rise and optional wishes, and lets the operator pick one.
 * calculate() reads the fields, has SolveStair find the candidates under the chosen code profile
 * and lists them in the table; it runs again whenever a field is finished or the profile changes.
 * Table row n stands for m_candidates[n], which the selection handler and use() rely on. use()
 * stores the selected stair's figures and accepts the dialog, after which the caller reads
 * chosen() and profileName().
 */
#include "StairCalculatorDlg.h"

#include "util/CText.h"
#include "util/InchText.h"

#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace torvelix {

namespace {

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QTableWidgetItem* cell(const std::string& text, bool number)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // Leaving out Qt::ItemIsEditable keeps a double click from opening an editor, since it chooses
    // the stair here.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

StairCalculatorDlg::StairCalculatorDlg(const ProfileTable& profiles, const std::string& profileName,
                                       double totalRise, QWidget* parent)
    : QDialog(parent)
    , m_profiles(profiles)
    , m_totalRise(edit("totalRise", this))
    , m_totalRun(edit("totalRun", this))
    , m_rises(edit("calculatorRises", this))
    , m_rise(edit("targetRise", this))
    , m_tread(edit("targetTread", this))
    , m_profile(new QComboBox(this))
    , m_message(new QLabel(this))
    , m_table(new QTableWidget(this))
    , m_use(new QPushButton("Use", this))
{
    setObjectName("stairCalculatorDialog");
    setWindowTitle("Stair Calculator");
    m_profile->setObjectName("profile");
    for (const CodeProfile& profile : profiles) {
        // The operator sees title and name; the name alone is kept as the item's data, which
        // profileName() reads back.
        m_profile->addItem(QString::fromStdString(profile.title + " (" + profile.name + ")"),
                           QString::fromStdString(profile.name));
    }
    // Items were added in table order, so the found profile's distance from the start of the table
    // is its combo index: the third profile gives 2. For an unknown name the first item stays
    // current, as a combo box selects the first item it is given.
    if (const CodeProfile* chosen = FindProfile(profiles, profileName))
        m_profile->setCurrentIndex(static_cast<int>(chosen - profiles.data()));
    // Zero or less means that no total is known: the field stays empty and the constructor does
    // not calculate at its end.
    if (totalRise > 0.0)
        m_totalRise->setText(QString::fromStdString(CFormat("%.3f", totalRise)));
    m_totalRun->setPlaceholderText("any");
    m_rises->setPlaceholderText("any");
    m_rise->setPlaceholderText("any");
    m_tread->setPlaceholderText("any");
    m_message->setObjectName("calculatorMessage");
    m_message->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow("Total Rise (floor to floor, in):", m_totalRise);
    form->addRow("Total Run available (in):", m_totalRun);
    form->addRow("Number of Rises:", m_rises);
    form->addRow("Rise wished for (in):", m_rise);
    form->addRow("Tread wished for (in):", m_tread);
    form->addRow("Code Profile:", m_profile);

    const QStringList headers{"Rank", "Rises", "Rise", "Treads", "Run", "Total Run", "Pitch", "Stringer", "2R+T",
                              "Verdict"};
    m_table->setObjectName("candidates");
    m_table->setColumnCount(static_cast<int>(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setVisible(false);
    // Every column as wide as its words (the verdicts are long): the table scrolls
    // sideways rather than cut a verdict short.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setTextElideMode(Qt::ElideNone);
    m_table->setMinimumSize(760, 260);

    auto* calculateButton = new QPushButton("Calculate", this);
    calculateButton->setObjectName("calculateButton");
    m_use->setObjectName("useButton");
    m_use->setAutoDefault(false);
    m_use->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(calculateButton, QDialogButtonBox::ActionRole);
    // The role only places the button: the box's accepted signal is not connected, and the dialog
    // closes through use().
    buttons->addButton(m_use, QDialogButtonBox::AcceptRole);
    buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
    // Enter in a field calculates; it never closes the dialog.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    calculateButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);

    // Connected after the fields and the combo box were filled, so that filling them starts no
    // calculation.
    connect(calculateButton, &QPushButton::clicked, this, &StairCalculatorDlg::calculate);
    for (QLineEdit* field : {m_totalRise, m_totalRun, m_rises, m_rise, m_tread})
        connect(field, &QLineEdit::editingFinished, this, &StairCalculatorDlg::calculate);
    connect(m_profile, &QComboBox::currentIndexChanged, this, &StairCalculatorDlg::calculate);
    // The row is tested against the candidates as well, because the selection can change while
    // calculate() is emptying or refilling the table.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_table->currentRow();
        m_use->setEnabled(row >= 0 && static_cast<size_t>(row) < m_candidates.size());
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int, int) { use(); });
    connect(m_use, &QPushButton::clicked, this, &StairCalculatorDlg::use);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (totalRise > 0.0)
        calculate();
}

std::string StairCalculatorDlg::profileName() const
{
    return m_profile->currentData().toString().toStdString();
}

// Everything from the last calculation goes first, so that each early return below leaves an empty
// table and Use disabled, never old stairs beside new input.
void StairCalculatorDlg::calculate()
{
    // Cleared before the rows, so that a selection change raised by removing them finds no
    // candidate and cannot enable Use.
    m_candidates.clear();
    m_table->setRowCount(0);
    m_use->setEnabled(false);
    m_message->clear();

    StairRequest request;
    // Ties a field to the name used in its message and to the optional that receives its value.
    struct Length {
        QLineEdit* field;
        const char* name;
        std::optional<double>* target;
    };
    std::optional<double> totalRise;
    const Length lengths[] = {{m_totalRise, "Total Rise", &totalRise},
                              {m_totalRun, "Total Run", &request.totalRun},
                              {m_rise, "Rise", &request.targetRise},
                              {m_tread, "Tread", &request.targetTread}};
    // A blank field, or one of spaces only, leaves its optional empty, which means no wish. The
    // first length that does not read ends the calculation with its message.
    for (const Length& length : lengths) {
        const std::string text = length.field->text().trimmed().toStdString();
        if (text.empty())
            continue;
        *length.target = ParseInches(text);
        if (!*length.target) {
            m_message->setText(QString::fromStdString(InchTextMessage(length.name)));
            return;
        }
    }
    // The total rise is the one length that must be given, so it passes through a local optional
    // that can tell blank from zero.
    if (!totalRise) {
        m_message->setText("Type the total rise, floor to floor.");
        return;
    }
    request.totalRise = *totalRise;
    if (const QString rises = m_rises->text().trimmed(); !rises.isEmpty()) {
        bool whole = false;
        // toInt() clears the flag for text such as "14.5"; it would do so for an empty text too,
        // hence the test for blank before it.
        const int count = rises.toInt(&whole);
        if (!whole) {
            m_message->setText("Number of Rises: type a whole number.");
            return;
        }
        request.rises = count;
    }
    const CodeProfile* profile = FindProfile(m_profiles, profileName());
    if (!profile)
        return;

    const StairSolution solution = SolveStair(request, *profile);
    if (!solution.problem.empty()) {
        m_message->setText(QString::fromStdString(solution.problem));
        return;
    }
    // The rows are filled in this order and the table must stay unsorted: sorting it would make
    // use() take another stair than the one selected.
    m_candidates = solution.candidates;
    m_table->setRowCount(static_cast<int>(m_candidates.size()));
    int row = 0;
    for (const StairCandidate& c : m_candidates) {
        const StairFigures& f = c.figures;
        // A stair that fails lists its findings instead, joined by "; ": messages A and B become
        // "A; B".
        std::string verdict = "meets " + profile->title;
        if (!c.verdict.passes()) {
            verdict.clear();
            for (const StairFinding& finding : c.verdict.findings)
                verdict += (verdict.empty() ? "" : "; ") + finding.message;
        }
        // One text for each header, in the same order. A new column also changes the loop's bound
        // of 10 and the tests for 9, the verdict's column. Rank 0 shows as a dash.
        const std::string cells[] = {c.rank ? std::to_string(c.rank) : "-",
                                     std::to_string(f.rises),
                                     CFormat("%.3f", f.rise),
                                     std::to_string(f.treads),
                                     CFormat("%.3f", f.run),
                                     CFormat("%.3f", f.totalRun),
                                     CFormat("%.2f", f.pitchDegrees),
                                     CFormat("%.3f", f.pitchLength),
                                     CFormat("%.3f", f.twoRPlusT),
                                     verdict};
        for (int column = 0; column < 10; ++column) {
            QTableWidgetItem* item = cell(cells[column], column < 9);
            if (column == 9)
                item->setToolTip(QString::fromStdString(verdict));
            if (!c.verdict.passes())
                item->setForeground(QColor(120, 120, 120));
            // The table takes ownership of the item.
            m_table->setItem(row, column, item);
        }
        ++row;
    }
    // Must come before fitVerdicts(), which measures the columns as they are now.
    m_table->resizeColumnsToContents();
    fitVerdicts();
    // Selecting the row raises the selection signal, which enables Use. Without a first-ranked
    // stair nothing is selected, yet a row the operator selects can still be used.
    if (!m_candidates.empty() && m_candidates.front().rank == 1)
        m_table->selectRow(0);
    else
        m_message->setText("No stair meets the profile; the reasons are beside each stair.");
}

void StairCalculatorDlg::fitVerdicts()
{
    // The dialog widens, within the screen, until every column is in view.
    const int needed = m_table->horizontalHeader()->length() + m_table->verticalScrollBar()->sizeHint().width()
                       + 2 * m_table->frameWidth();
    const int more = needed - m_table->width();
    if (more <= 0)
        return;
    // The table grows with the dialog, so the dialog gets what the table lacks. With 900 needed, a
    // table of 760 and a dialog of 784, wanted is 924; a screen 900 wide limits it to 880.
    int wanted = width() + more;
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width() - 20);
    // The dialog is only ever widened here, also when the screen's limit is below its present
    // width.
    if (wanted > width())
        resize(wanted, height());
}

void StairCalculatorDlg::use()
{
    // The current row is -1 when there is none. The figures are copied before accept(), so they
    // are there once exec() returns.
    const int row = m_table->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= m_candidates.size())
        return;
    m_chosen = m_candidates[static_cast<size_t>(row)].figures;
    accept();
}

} // namespace torvelix
