#pragma once

#include <QWidget>

namespace torvelix {

// The picture beside the vacuum-zone commands: the table seen from above, its left and
// right sides with four zones each, zone 1 nearest the operator (at the bottom).
class VacuumTablePicture : public QWidget {
    Q_OBJECT
public:
    explicit VacuumTablePicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvelix
