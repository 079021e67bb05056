#pragma once
// Window tests: answering the modal windows a button opens, and finding named children.

#include <QApplication>
#include <QTimer>
#include <QWidget>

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

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace torvelix::test
