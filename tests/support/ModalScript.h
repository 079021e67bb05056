#pragma once
// Window tests: answering the modal windows a button opens, and finding named children.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace torvelix::test {

// Answers the modal windows that open while a test presses a button: each new one is
// handed to handler once.
class ModalScript : public QObject {
public:
    explicit ModalScript(std::function<void(QWidget*)> handler)
        : m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("scripted").toBool())
                return;
            modal->setProperty("scripted", true);
            m_handler(modal);
        });
        m_timer.start(10);
    }

private:
    std::function<void(QWidget*)> m_handler;
    QTimer m_timer;
};

// Chooses file in modal when it is a file dialog, as an operator does (the name typed into
// the name field, which keeps its text through selectFile when focused), and accepts it;
// false when modal is some other window.
inline bool chooseFile(QWidget* modal, const std::filesystem::path& file)
{
    auto* files = qobject_cast<QFileDialog*>(modal);
    if (!files)
        return false;
    files->selectFile(QString::fromStdString(file.string()));
    if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"))
        name->setText(QString::fromStdString(file.filename().string()));
    static_cast<QDialog*>(files)->accept(); // the dialog checks the chosen file
    return true;
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace torvelix::test
