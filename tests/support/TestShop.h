#pragma once
// A small shop in memory: two boards, the three fixtures, pins and the open bit.

#include "shared/PageSession.h"
#include "job/PageJobs.h"

namespace torvelix::test {

inline void FillTestShop(PageSession& session, const std::filesystem::path& dir)
{
    SetDefaultSettings(session, dir);
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.5f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.materials.push_back(
        {"5/4", 11.25f, 1.0f, 1.0f, 0.1f, 250, 120, 200, 150, 60, 1, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
    session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.openPage = {0.25f, 1, 12, 10.25f, 7.375f, 0, 0, 2, 0, 0};
    session.stringer.clearance = 2.0f;
    LoadPageJobs(session.pages, session.stringer);
}

// The example shop's table, 60 by 192 inches, for tests that run a page: the fixtures
// above stand on it, and a Run plays its program on it (the default 50-inch table
// leaves the right-hand fixture's stringers off it).
inline void UseExampleTable(PageSession& session)
{
    session.setup.tableW = 60.0f;
    session.setup.tableH = 192.0f;
}

} // namespace torvelix::test
