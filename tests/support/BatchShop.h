#pragma once
// A shop folder with a golden batch case's settings, and batch records of either kind.

#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "check/CheckReport.h"
#include "check/ProgramCheck.h"
#include "settings/SettingsLifecycle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace torvelix::test {

// A shop folder with the settings of a golden batch case (a board cut off in one pass,
// no drilling, vacuum zones M101... on the left and M201... on the right).
struct BatchShop {
    TempDir dir;
    PageSession session;

    explicit BatchShop(const char* settingsCase = "run_skip_run_both_sides_board_16")
    {
        const std::filesystem::path from = std::filesystem::path(TORVELIX_GOLDEN_DIR) / "batch" / settingsCase;
        std::filesystem::copy_file(from / "setup.ini", dir / "setup.ini");
        std::filesystem::copy_file(from / "stringer.ini", dir / "stringer.ini");
        EXPECT_TRUE(ReadSettings(session, dir.path()).ok);
        session.recorder.setFile(dir / "sdraw.tmp");
    }
    std::string read(const std::filesystem::path& path) const { return TempDir::ReadWhole(path); }
    // The first error the program check finds in a program of this shop; empty when none.
    std::string checkErrors(const std::string& program) const
    {
        const CheckResult result =
            CheckProgram(program, MakeCheckShop(session.setup, session.stringer, 600.0, 15.0));
        const CheckFinding* first = result.firstError();
        return first ? FormatFinding(*first) : std::string();
    }
};

inline BatchRecord Box(int code, int type = 0, int rises = 2, float length = 30.0f, int flag = kRunFlagRun)
{
    BatchRecord r;
    r.job = "BOX";
    r.cutType = kBatchBox;
    r.boardLength = 12.0f;
    r.stringerType = type;
    r.rise = 7.5f;
    r.run = 10.0f;
    r.steps = rises;
    r.bottomCut = code;
    r.bottomCutName = BottomCutName(kBatchBox, code);
    r.topCutName = TopCutName(kBatchBox, 0);
    r.bottomCutLength = 2.0f;
    r.stringerLength = length;
    r.runFlag = flag;
    return r;
}

inline BatchRecord Miter(int type = 0, int rises = 2, int bottom = 0, int flag = kRunFlagRun)
{
    BatchRecord r;
    r.job = "MITER";
    r.cutType = kBatchMiterRise;
    r.boardLength = 12.0f;
    r.stringerType = type;
    r.rise = 7.25f;
    r.run = 10.5f;
    r.steps = rises;
    r.bottomCut = bottom;
    r.bottomCutName = BottomCutName(kBatchMiterRise, bottom);
    r.topCutName = TopCutName(kBatchMiterRise, 0);
    r.stringerLength = 35.0f;
    r.runFlag = flag;
    return r;
}

} // namespace torvelix::test
