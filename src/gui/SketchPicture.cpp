/*
 * Turns smoothing on, whitens the whole widget at each paint, then hands the same painter to the
 * subclass's draw() for the sketch itself.
 */
#include "SketchPicture.h"

#include <QPainter>

namespace torvelix {

SketchPicture::SketchPicture(const char* objectName, QSize minimum, QSize hint, QWidget* parent)
    : QWidget(parent)
    , m_hint(hint)
{
    setObjectName(objectName);
    setMinimumSize(minimum);
}

void SketchPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    draw(painter);
}

} // namespace torvelix
