#pragma once

#include "StairPage.h"

namespace torvelix {

// The Open page: an open-stringer job.
class COpenPage : public StairPage {
    Q_OBJECT
public:
    explicit COpenPage(PageSession& session, QWidget* parent = nullptr);
};

} // namespace torvelix
