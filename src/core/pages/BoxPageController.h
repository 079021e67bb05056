#pragma once
// The Box page: a box (housed) stringer job, the generators its configuration's cut type
// chooses, the distance to shift the next stringer along the board, and the start Y on
// each fixture.

#include "pages/StairPageController.h"

namespace torvelix {

class BoxPageController : public StairPageController {
public:
    BoxPageController(PageSession& session, Operator& op);

    void activate() override;
    bool leave() override;
    bool run() override;
    void configure() override;
    void buttonClicked(PageButton button) override;
    bool showsButton(PageButton button) const override;

    void FillControls() override;
    void ReadSelections() override;
    void Recompute() override;

protected:
    // The offset and shim amounts, with the bottom cut they belong to.
    bool readAfterList(FieldId id) override;
    bool generate(const std::optional<std::filesystem::path>& file) override;
    std::optional<StairDesign> stairDesign() const override;
    void afterSetup() override { activate(); }

private:
    // The material, the fixture and the page's own lists each name an entry.
    bool listsChosen() const;
    void shiftStringer();
    void clearYPosition();
    // The amount fields of a bottom "OPEN": shown and taking input, or hidden.
    void showAmounts(bool shown);
    void fillAmounts();
};

} // namespace torvelix
