#include "pages/PageSettings.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/PageCheck.h"
#include "util/CText.h"

#include <algorithm>
#include <iterator>

namespace torvelix {

TwoSettingsShop SessionTwoSettingsShop(const Session& session)
{
    const CheckShop shop = SessionCheckShop(session);
    // The widest bit any program of the shop cuts with.
    const Bits& bits = session.stringer.bits;
    const float radii[] = {bits.boxRouteRadius,
                           bits.cutoffRadius,
                           bits.openRiseStepRadius,
                           bits.openRiseCutoffRadius,
                           bits.miterRadius,
                           session.stringer.miterRisePage.routerRadius,
                           session.stringer.miterRisePage.cutoffRadius,
                           session.stringer.openPage.bitRadius};
    const double largest = *std::max_element(std::begin(radii), std::end(radii));
    return MakeTwoSettingsShop(session.shop, shop.minY, shop.maxY, session.stringer.clearance, largest);
}

PageSettings PlanPageSettings(const Session& session, std::string_view program, double boardLength,
                              const SimulationResult* simulated)
{
    PageSettings settings;
    TwoSettingsShop shop = SessionTwoSettingsShop(session);
    if (simulated && simulated->simulated) {
        // Each head's board and the stringer the simulation found on it; a stringer its
        // through cuts do not close around leaves no waste known on its board.
        for (const FinishedStringer& stringer : simulated->stringers) {
            if (stringer.board < 0 || static_cast<size_t>(stringer.board) >= simulated->boards.size())
                continue;
            const StockBoard& board = simulated->boards[static_cast<size_t>(stringer.board)].stock;
            const int head = board.head == CheckHead::W ? 1 : 0;
            TwoSettingsShop::Simulated known;
            known.minX = board.x;
            known.minY = board.y;
            known.maxX = board.x + board.width;
            known.maxY = board.y + board.length;
            if (stringer.closed)
                for (const SimRing& ring : stringer.outline) {
                    std::vector<std::array<double, 2>> points;
                    for (const SimPoint& p : ring)
                        points.push_back({p.x, p.y});
                    known.rings.push_back(std::move(points));
                }
            shop.simulated[head] = std::move(known);
        }
    }
    settings.plan = PlanTwoSettings(program, shop, boardLength);
    if (!settings.plan.needed)
        return settings;
    settings.boardSentence = cformat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture.",
                                     boardLength, shop.tableMaxY - settings.plan.boardStart);
    if (!settings.plan.refusal.empty()) {
        settings.refusal = settings.plan.refusal;
        return settings;
    }
    // The two settings together cut what one setting would on a table long enough: the
    // same cuts, setting 2's moved back by the slide. (The cut simulation, where the shop
    // has it, plays setting 1 into the board, moves the board by plan.slide, plays
    // setting 2 and compares the finished board with the one-setting board here.)
    if (!SameCutsAsOneSetting(program, settings.plan, shop.clearance)) {
        settings.refusal = "The two settings do not cut what one setting cuts: nothing is written.";
        return settings;
    }
    const CheckShop checkShop = SessionCheckShop(session);
    for (int k = 0; k < 2; ++k) {
        settings.checks[k] = CheckProgram(settings.plan.programs[k], checkShop);
        if (!settings.checks[k].ok() && settings.refusal.empty())
            settings.refusal = cformat("Setting %d of 2 does not check clean: %s", k + 1,
                                       CheckStatusLine(settings.checks[k]).c_str());
    }
    return settings;
}

} // namespace torvelix
