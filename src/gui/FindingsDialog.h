#pragma once
// Every finding of the program check, errors and warnings, each with its line number,
// head, sentence and the program line; choosing one marks its move on the preview.

#include "check/ProgramCheck.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QTreeWidget;

namespace torvelix {

class FindingsDialog : public QDialog {
    Q_OBJECT
public:
    // chosen: told the move of the finding the operator selects (none: a finding
    // without a move, or none selected).
    FindingsDialog(std::function<void(const std::optional<CheckMove>&)> chosen, QWidget* parent = nullptr);

    // The findings of check; an empty list, and a line saying so, without one.
    void showCheck(const std::optional<CheckResult>& check);

    QTreeWidget* list() const { return m_list; }

private:
    std::function<void(const std::optional<CheckMove>&)> m_chosen;
    std::vector<CheckMove> m_moves; // by row
    QLabel* m_summary;
    QTreeWidget* m_list;
};

} // namespace torvelix
