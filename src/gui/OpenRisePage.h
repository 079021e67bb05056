#pragma once

#include "StairPage.h"

namespace torvelix {

// The Open Rise page: an open-rise stringer job.
class COpenRisePage : public StairPage {
    Q_OBJECT
public:
    explicit COpenRisePage(PageSession& session, QWidget* parent = nullptr);
};

} // namespace torvelix
