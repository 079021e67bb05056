#pragma once
// "Plan Layouts…": the open job file's stringers planned onto the boards the shop stocks.
// Shows each layout (board, stringers, waste) and the boards to pull per material and
// length; prints or saves the cut list; Write Planned File writes the planned job file
// beside the job file, which the batch page then opens.

#include "batch/BoardPlan.h"

#include <QDialog>
#include <filesystem>

class QLabel;
class QPushButton;
class QTableWidget;

namespace torvelix {

struct PageSession;

class PlanLayoutsDlg : public QDialog {
    Q_OBJECT
public:
    // Plans store's records at fixture (the plan's programs are checked before it is shown).
    PlanLayoutsDlg(PageSession& session, const BatchStore& store, int fixture, QWidget* parent = nullptr);

    const BoardPlan& plan() const { return m_plan; }
    // The planned job file written when the dialog was accepted.
    const std::filesystem::path& written() const { return m_written; }
    std::filesystem::path plannedPath() const;

private:
    void fill();
    void writePlanned();
    void printCutList();
    void saveCutList();

    const BatchStore& m_store;
    BoardPlan m_plan;
    std::filesystem::path m_written;
    QLabel* m_summary;
    QLabel* m_problems;
    QTableWidget* m_layouts;
    QTableWidget* m_totals;
    QPushButton* m_write;
};

} // namespace torvelix
