#pragma once
// "Stair Calculator": from the floor-to-floor height (and what else the site fixes) to the
// stairs a code profile allows, listed best first; "Use" hands the chosen one to the page.

#include "stair/CodeProfile.h"
#include "stair/StairCalculator.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace torvelix {

class StairCalculatorDlg : public QDialog {
    Q_OBJECT
public:
    // profiles: the table to choose from; profileName: the one chosen at first;
    // totalRise: the page's current floor-to-floor height (0: none yet).
    StairCalculatorDlg(const ProfileTable& profiles, const std::string& profileName, double totalRise,
                       QWidget* parent = nullptr);

    // After "Use": the stair chosen and the profile it was worked out under.
    const std::optional<StairFigures>& chosen() const { return m_chosen; }
    std::string profileName() const;

private:
    void calculate();
    void use();
    // Widens the dialog (within the screen) until every column is in view.
    void fitVerdicts();

    const ProfileTable& m_profiles;
    QLineEdit* m_totalRise;
    QLineEdit* m_totalRun;
    QLineEdit* m_rises;
    QLineEdit* m_rise;
    QLineEdit* m_tread;
    QComboBox* m_profile;
    QLabel* m_message;
    QTableWidget* m_table;
    QPushButton* m_use;
    std::vector<StairCandidate> m_candidates;
    std::optional<StairFigures> m_chosen;
};

} // namespace torvelix
