#pragma once
// What the configuration dialogs share: the controller they mirror (made from the
// session and the operator), their line edits bound to the controller's texts, and the
// Load and Save buttons that read the edits, load or save, and show them again.

#include "ConfigDialogButtons.h"

#include <QDialog>
#include <QLineEdit>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace torvelix {

struct PageSession;
class Operator;

template <typename Controller>
class ConfigDialog : public QDialog {
protected:
    ConfigDialog(PageSession& session, Operator& op, const char* objectName, const char* title, QWidget* parent)
        : QDialog(parent)
        , m_controller(std::make_unique<Controller>(session, op))
    {
        setObjectName(objectName);
        setWindowTitle(title);
    }

    Controller& controller() { return *m_controller; }

    // A line edit named objectName that shows text and is read back into it.
    QLineEdit* addEdit(const char* objectName, std::string& text)
    {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        m_edits.emplace_back(edit, &text);
        return edit;
    }
    // The edits, in the order they were added.
    QLineEdit* edit(size_t index) const { return m_edits[index].first; }

    // The controller's texts into the edits, and back.
    virtual void showFields()
    {
        for (const auto& [edit, text] : m_edits)
            edit->setText(QString::fromStdString(*text));
    }
    virtual void readFields()
    {
        for (const auto& [edit, text] : m_edits)
            *text = edit->text().toStdString();
    }

    // The dialog is laid out: Load and Save are wired, and the fields show the settings.
    void start(const FileButtons& files)
    {
        ConnectFileButtons(this, files, *m_controller, [this] { readFields(); }, [this] { showFields(); });
        m_controller->open();
        showFields();
    }

private:
    std::unique_ptr<Controller> m_controller;
    std::vector<std::pair<QLineEdit*, std::string*>> m_edits;
};

} // namespace torvelix
