#pragma once

#include <QWidget>

namespace torvelix {

// A page of the main sheet: told when it becomes the active page, and asked whether it
// may be left (it shows its own message when not). It tells the sheet what its last
// action did (the status line) and when a Run is under way.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void activatePage() = 0;
    virtual bool leavePage() = 0;

signals:
    // The status line's new text; empty clears it (the next action began).
    void statusChanged(const QString& text);
    void runStarted();
    void runFinished();
};

} // namespace torvelix
