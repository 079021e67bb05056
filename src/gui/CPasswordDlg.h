#pragma once

#include "shared/Operator.h"

#include <QDialog>

class QLineEdit;

namespace torvelix {

struct Session;

// "Setup Requires Password": one attempt per click on Setup.
class CPasswordDlg : public QDialog {
    Q_OBJECT
public:
    CPasswordDlg(const Session& session, QWidget* parent = nullptr);

    // Runs the dialog: accepted when the typed password matches the stored digest.
    PasswordAnswer ask();
    QLineEdit* entry() const { return m_entry; }

private:
    const Session& m_session;
    QLineEdit* m_entry;
};

} // namespace torvelix
