/*
 * Fills a list with the caller's finished lines, sizes it to show them in full, and closes on OK;
 * the texts are copied, so the vector need not outlive the constructor.
 */
#include "CInfoDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CInfoDlg::CInfoDlg(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName("infoDialog");
    setWindowTitle("Stringer Information");
    m_list->setObjectName("infoList");
    for (const std::string& line : lines)
        m_list->addItem(QString::fromStdString(line));
    // Wide enough for the longest line and tall enough for every field without scrolling.
    if (m_list->count() > 0)
        m_list->setMinimumSize(m_list->sizeHintForColumn(0) + 40, m_list->sizeHintForRow(0) * (m_list->count() + 1));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

} // namespace torvelix
