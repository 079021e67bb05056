#pragma once

#include <QSize>
#include <QWidget>

class QPainter;

namespace torvelix {

// A sketch a configuration dialog shows beside its fields: named for the tests, never
// smaller than minimum, preferring hint, drawn smoothly on white.
class SketchPicture : public QWidget {
    Q_OBJECT
public:
    SketchPicture(const char* objectName, QSize minimum, QSize hint, QWidget* parent);
    QSize sizeHint() const override { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the sketch over the white.
    virtual void draw(QPainter& painter) = 0;

private:
    QSize m_hint;
};

} // namespace torvelix
