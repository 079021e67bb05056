#pragma once
// The Miter Rise page: a miter-rise stringer job, the miter cut and the stringer that
// one program carries, the fixed top width of a "CUT" top, and the start of the next
// stringer along the fixture.

#include "pages/StairPageController.h"

namespace torvelix {

class MiterRisePageController : public StairPageController {
public:
    MiterRisePageController(PageSession& session, Operator& op);

    void activate() override;
    bool leave() override;
    void listChanged(FieldId id) override;
    bool run() override;
    void buttonClicked(PageButton button) override;
    bool showsButton(PageButton button) const override;

    void FillControls() override;
    // Validates with the edit-check flag, then draws the miter cut and the stringer twice:
    // the second miter cut lies on the risers the first stringer run placed.
    void Recompute() override;

protected:
    // While the edit-check flag is set (a recompute's validation) the number of rises,
    // the rise height and the rough cut must also be above 0.
    bool zeroRefused() const override;
    // The fixed top width, then the stringers to cut.
    bool readAfterChecks() override;
    // The miter cut, then the stringer: into the one file, or for the preview.
    bool generate(const std::optional<std::filesystem::path>& file) override;
    std::optional<StairDesign> stairDesign() const override;

private:
    // The page's start Y on the job's fixture (none: the job names no fixture).
    std::optional<float> fixtureY() const;
    bool validateAsRecompute();
    bool readFixedTopWidth();
};

} // namespace torvelix
