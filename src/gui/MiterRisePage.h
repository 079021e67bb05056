#pragma once

#include "StairPage.h"

namespace torvelix {

// The Miter Rise page: a miter-rise stringer job, its miter cut and stringer in one
// program, and the start of the next stringer along the fixture.
class CMiterRisePage : public StairPage {
    Q_OBJECT
public:
    explicit CMiterRisePage(PageSession& session, QWidget* parent = nullptr);
};

} // namespace torvelix
