#pragma once

#include <QWidget>

namespace torvelix {

// A page of the main sheet: told when it becomes the active page, and asked whether it
// may be left (it shows its own message when not).
class SheetPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void activatePage() = 0;
    virtual bool leavePage() = 0;
};

} // namespace torvelix
