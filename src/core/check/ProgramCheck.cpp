/*
 * Builds the shop model a program is checked against and runs the check over a program's text.
 * MakeCheckShop flattens the machine and stringer settings into one CheckShop, which both
 * CheckProgram overloads hand to a ProgramPlayer. The player does the work: play must run before
 * result is read, and each call makes its own player, so no state passes from one check to the
 * next.
 */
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
    // A carriage return is dropped only at this end, where a setting read from a file with CRLF
    // line ends would carry it.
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
    // Each kind of section's bit: the tool it is called by and its radius.
    const auto bit = [](int& tool, double& radius, int toolSetting, float radiusSetting) {
        tool = toolSetting;
        // The radius passes through a float, so a setting of 0.1 arrives as about 0.1000000015:
        // compare radii with a tolerance, not for equality.
        radius = radiusSetting;
    };
    const MiterRiseRemembered& miter = stringer.miterRisePage;
    bit(shop.tools.boxRoute, shop.radii.boxRoute, bits.boxRouteTool, bits.boxRouteRadius);
    bit(shop.tools.boxCutoff, shop.radii.boxCutoff, bits.cutoffTool, bits.cutoffRadius);
    bit(shop.tools.miterCut, shop.radii.miterCut, miter.routerTool, miter.routerRadius);
    bit(shop.tools.miterRiseStringer, shop.radii.miterRiseStringer, miter.cutoffTool, miter.cutoffRadius);
    bit(shop.tools.open, shop.radii.open, stringer.openPage.tool, stringer.openPage.bitRadius);
    bit(shop.tools.openRiseStep, shop.radii.openRiseStep, bits.openRiseStepTool, bits.openRiseStepRadius);
    bit(shop.tools.openRiseCutoff, shop.radii.openRiseCutoff, bits.openRiseCutoffTool, bits.openRiseCutoffRadius);
    auto add = [&](const std::string& command) {
        std::string text = trimmed(command);
        // A setting left blank adds no command, so the list holds no empty entries.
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

// The pointer refers into findings and lasts only as long as that list is unchanged. The list is
// capped while the counts are not, so ask ok(), not this for null, whether the program passed.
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
    // No moves are collected here; the observer is passed by address and outlives the player,
    // which ends with this call.
    play::ProgramPlayer player(shop, nullptr, &observer);
    player.play(program);
    return player.result();
}

} // namespace torvelix
