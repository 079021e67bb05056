#pragma once

#include "SketchPicture.h"

namespace torvelix {

// The picture beside the miter rise bits: a miter-rise stringer seen from its face, the
// cut-off bit at the foot of a riser where it cuts the saw-tooth out, and the miter bit
// tilted on a riser line where it routs the mitre for the riser board.
class MiterRiseBitsPicture : public SketchPicture {
    Q_OBJECT
public:
    explicit MiterRiseBitsPicture(QWidget* parent = nullptr);

private:
    void draw(QPainter& painter) override;
};

} // namespace torvelix
