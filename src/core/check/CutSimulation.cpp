#include "check/CutSimulation.h"

namespace torvelix {

double RegionArea(const SimRegion& region)
{
    double area = 0.0;
    for (const SimRing& ring : region) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const SimPoint& a = ring[i];
            const SimPoint& b = ring[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return area / 2.0;
}

CheckedProgram CheckProgramMoves(std::string_view program, const CheckShop& shop)
{
    CheckedProgram checked;
    checked.program = program;
    checked.check = CheckProgram(program, shop, &checked.moves);
    return checked;
}

SimulationResult SimulateCut(const CheckedProgram&, const CutStock& stock)
{
    SimulationResult result;
    if (stock.boards.empty()) {
        result.skippedReason = "No boards are known: the cut was not simulated.";
        return result;
    }
    result.simulated = true;
    return result;
}

const CheckFinding* FirstSimulationError(const SimulationResult& result)
{
    for (const CheckFinding& finding : result.findings)
        if (finding.severity == CheckSeverity::Error)
            return &finding;
    return nullptr;
}

} // namespace torvelix
