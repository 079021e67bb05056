#pragma once
// The test shop as each stringer page's tests use it: its remembered job, and the bits
// and configuration the page cuts with.

#include "shared/PageSession.h"
#include "stringers/box/BoxStringer.h"
#include "support/TestShop.h"

#include <filesystem>

namespace torvelix::test {

// The open page's job on the example table: BOTH on the third fixture, 12 rises of
// 7.375 by 10.25.
inline void FillOpenShop(PageSession& session, const std::filesystem::path& dir)
{
    FillTestShop(session, dir);
    UseExampleTable(session);
}

// The test shop with a box configuration and a remembered box job of 12 rises.
inline void FillBoxShop(PageSession& session, const std::filesystem::path& dir)
{
    FillTestShop(session, dir);
    UseExampleTable(session);
    session.stringer.box = {1.0f, 0.0625f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0625f};
    Bits& bits = session.stringer.bits;
    bits.boxRouteRadius = 0.25f;
    bits.boxRouteTool = 1;
    bits.cutoffRadius = 0.1875f;
    bits.cutoffTool = 2;
    bits.drillDepth = 0.75f;
    session.stringer.boxPage = {0, 0, 2, 0, 0, 0, 1.5f, 0.25f, kCutStep, 0, 12, 10.25f, 7.375f};
    LoadPageJobs(session.pages, session.stringer);
}

inline void FillMiterShop(PageSession& session, const std::filesystem::path& dir)
{
    FillTestShop(session, dir);
    UseExampleTable(session);
    // BOTH on the third fixture, 12 rises of 7.375 by 10.25, REG top and bottom.
    session.stringer.miterRisePage = {0.25f, 4, 0.1875f, 2, 12, 10.25f, 7.375f, 0, 0, 2, 0, 0};
    session.stringer.topCutWidth = 3.5f;
    LoadPageJobs(session.pages, session.stringer);
    session.recorder.setFile(dir / "sdraw.tmp");
}

// The test shop with both open rise bits and the construction values configured, and
// the page's remembered job: 12 rises of 7.25 on a run of 10.5, both sides.
inline void FillOpenRiseShop(PageSession& session, const std::filesystem::path& dir)
{
    FillTestShop(session, dir);
    UseExampleTable(session);
    Bits& bits = session.stringer.bits;
    bits.openRiseStepRadius = 0.25f;
    bits.openRiseStepTool = 3;
    bits.openRiseCutoffRadius = 0.1875f;
    bits.openRiseCutoffTool = 2;
    bits.drillDepth = -0.1f;
    session.stringer.openRisePage = {1.5f, 0.25f, 1.25f, 0.5f, 0, 12, 10.5f, 7.25f, 0, 0, 2, 0, 0};
    LoadPageJobs(session.pages, session.stringer);
}

// An automatic Run's shop: the controller's folder (made in dir) takes the program and
// dir the job list. The controller's folder.
inline std::filesystem::path UseControllerFolder(PageSession& session, const std::filesystem::path& dir)
{
    const std::filesystem::path controller = dir / "controller";
    std::filesystem::create_directory(controller);
    session.setup.controllerPath = controller.string();
    session.setup.autorunPath = dir.string();
    return controller;
}

} // namespace torvelix::test
