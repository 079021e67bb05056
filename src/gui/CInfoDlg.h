#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace torvelix {

// "Stringer Information": every field of one batch record, one line each, as the batch
// page's controller words them.
class CInfoDlg : public QDialog {
    Q_OBJECT
public:
    CInfoDlg(const std::vector<std::string>& lines, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace torvelix
