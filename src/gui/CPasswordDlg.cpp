/*
 * Asks for the password in a small modal dialog and turns the outcome into one of three answers.
 * The typed text is compared only after OK, with the password value the session holds at that
 * moment, so the session must outlive the dialog.
 */
#include "CPasswordDlg.h"

#include "Session.h"
#include "settings/Password.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvelix {

CPasswordDlg::CPasswordDlg(const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_entry(new QLineEdit(this))
{
    setObjectName("passwordDialog");
    setWindowTitle("Setup Requires Password");
    // Wide enough that a window manager shows the whole title.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
    m_entry->setObjectName("password");
    m_entry->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("okButton");
    ok->setDefault(true); // Enter after typing the password checks it
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter Password:", this));
    layout->addWidget(m_entry);
    layout->addWidget(buttons);
}

// Cancel, Esc and closing the window all end here as Cancelled, without looking at the text. A
// wrong password is Refused after the dialog has closed: OK goes straight to accept(), so there is
// no second try inside one call.
PasswordAnswer CPasswordDlg::ask()
{
    if (exec() != QDialog::Accepted)
        return PasswordAnswer::Cancelled;
    return CheckPassword(m_entry->text().toStdString(), m_session.setup.password) ? PasswordAnswer::Accepted
                                                                                   : PasswordAnswer::Refused;
}

} // namespace torvelix
