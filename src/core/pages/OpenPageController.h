#pragma once
// The Open page: an open-stringer job, its recompute and Run.

#include "pages/StairPageController.h"

namespace torvelix {

class OpenPageController : public StairPageController {
public:
    OpenPageController(PageSession& session, Operator& op);

protected:
    bool generate(const std::optional<std::filesystem::path>& file) override;
    std::optional<StairDesign> stairDesign() const override;
    void onLeaving() override;
};

} // namespace torvelix
