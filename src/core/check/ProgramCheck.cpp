#include "check/ProgramCheck.h"

#include "check/ProgramPlayer.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace torvelix {

namespace {

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

CheckShop MakeCheckShop(const MachineSetup& setup, const StringerSettings& stringer, double rapidRate,
                        double toolChangeTime)
{
    CheckShop shop;
    shop.minX = setup.tableX;
    shop.minY = setup.tableY;
    shop.maxX = setup.tableW;
    shop.maxY = setup.tableH;
    const Bits& bits = stringer.bits;
    shop.tools.boxRoute = bits.boxRouteTool;
    shop.tools.boxCutoff = bits.cutoffTool;
    shop.tools.miterCut = stringer.miterRisePage.routerTool;
    shop.tools.miterRiseStringer = stringer.miterRisePage.cutoffTool;
    shop.tools.open = stringer.openPage.tool;
    shop.tools.openRiseStep = bits.openRiseStepTool;
    shop.tools.openRiseCutoff = bits.openRiseCutoffTool;
    shop.radii.boxRoute = bits.boxRouteRadius;
    shop.radii.boxCutoff = bits.cutoffRadius;
    shop.radii.miterCut = stringer.miterRisePage.routerRadius;
    shop.radii.miterRiseStringer = stringer.miterRisePage.cutoffRadius;
    shop.radii.open = stringer.openPage.bitRadius;
    shop.radii.openRiseStep = bits.openRiseStepRadius;
    shop.radii.openRiseCutoff = bits.openRiseCutoffRadius;
    auto add = [&](const std::string& command) {
        std::string text = trimmed(command);
        if (!text.empty())
            shop.commands.push_back(std::move(text));
    };
    add(setup.startCommand);
    add(setup.endCommand);
    for (const std::string& zone : setup.vacZoneLeft)
        add(zone);
    for (const std::string& zone : setup.vacZoneRight)
        add(zone);
    add(setup.leftVacOff);
    add(setup.rightVacOff);
    shop.rapidRate = rapidRate;
    shop.toolChangeTime = toolChangeTime;
    return shop;
}

const CheckFinding* CheckResult::firstError() const
{
    for (const CheckFinding& finding : findings)
        if (finding.severity == CheckSeverity::Error)
            return &finding;
    return nullptr;
}

CheckResult CheckProgram(std::string_view program, const CheckShop& shop, std::vector<PlayedMove>* moves)
{
    play::ProgramPlayer player(shop, moves);
    player.play(program);
    return player.result();
}

CheckResult CheckProgram(std::string_view program, const CheckShop& shop, const PlayedLineObserver& observer)
{
    play::ProgramPlayer player(shop, nullptr, &observer);
    player.play(program);
    return player.result();
}

} // namespace torvelix
