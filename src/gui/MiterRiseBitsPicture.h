#pragma once

#include <QWidget>

namespace torvelix {

// The picture beside the miter rise bits: a miter-rise stringer seen from its face, the
// cut-off bit at the foot of a riser where it cuts the saw-tooth out, and the miter bit
// tilted on a riser line where it routs the mitre for the riser board.
class MiterRiseBitsPicture : public QWidget {
    Q_OBJECT
public:
    explicit MiterRiseBitsPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {220, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvelix
