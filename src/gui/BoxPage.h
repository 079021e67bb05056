#pragma once

#include "StairPage.h"

namespace torvelix {

// The Box page: a box (housed) stringer job.
class CBoxPage : public StairPage {
    Q_OBJECT
public:
    explicit CBoxPage(PageSession& session, QWidget* parent = nullptr);
};

} // namespace torvelix
