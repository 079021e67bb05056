#pragma once
// The Open Rise page: an open-rise stringer job, the clearance its housings leave to the
// board edges, its own field checks, and a Run that first makes sure both bits are set.

#include "pages/StairPageController.h"

namespace torvelix {

struct StringerSettings;

// The first thing missing from the open rise bits for a Run, as the operator is told
// it; nullptr when both bits are configured.
const char* OpenRiseToolProblem(const StringerSettings& settings);

class OpenRisePageController : public StairPageController {
public:
    OpenRisePageController(PageSession& session, Operator& op);

    bool run() override;

    void FillControls() override;
    void ReadLengths() override;
    void Recompute() override;

    // Square to the board, from either end of a tread housing to a board edge (inches).
    float clearance() const { return m_clearance; }

protected:
    bool generate(const std::optional<std::filesystem::path>& file) override;
    std::optional<StairDesign> stairDesign() const override;
    bool zeroRefused() const override;

private:
    float m_clearance = 0.0f;
    // Set while a Run checks its job: a zero number of rises, rise or run is refused as
    // while the edit-check flag is set.
    bool m_runCheck = false;
};

} // namespace torvelix
