// What the four configuration dialogs' Save and Load share: a file that cannot be written
// is said and nothing is left behind; a cancelled dialog changes nothing.

#include "shared/PageSession.h"
#include "pages/BoxConfigController.h"
#include "pages/MiterRiseConfigController.h"
#include "pages/OpenConfigController.h"
#include "pages/OpenRiseConfigController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

// One row per dialog, so both tests run the same steps on all four. Each callback builds its
// controller anew, so a save and a load share only the session and the operator passed in.
struct Dialog {
    // The stem is lower case here and upper case in the written name: choosing stair.opn must give
    // STAIR.opn, with the extension unchanged.
    const char* chosen;  // the name chosen in the save dialog
    const char* written; // the name the Save writes
    std::function<void(PageSession&, Operator&)> save;
    std::function<void(PageSession&, Operator&)> load;
    // Returns a reference into the session, not a copy. The lambdas therefore spell out their
    // return type: a deduced one would be a plain string, and the reference would dangle.
    std::function<const std::string&(const PageSession&)> remembered; // the page's configuration file
};

std::vector<Dialog> dialogs()
{
    return {
        {"stair.opn", "STAIR.opn", [](PageSession& s, Operator& o) { OpenConfigController(s, o).save(); },
         [](PageSession& s, Operator& o) { OpenConfigController(s, o).load(); },
         [](const PageSession& s) -> const std::string& { return s.pages.open.configurationFile; }},
        {"stair.box", "STAIR.box", [](PageSession& s, Operator& o) { BoxConfigController(s, o).save(); },
         [](PageSession& s, Operator& o) { BoxConfigController(s, o).load(); },
         [](const PageSession& s) -> const std::string& { return s.pages.box.configurationFile; }},
        {"stair.mrs", "STAIR.mrs", [](PageSession& s, Operator& o) { MiterRiseConfigController(s, o).save(); },
         [](PageSession& s, Operator& o) { MiterRiseConfigController(s, o).load(); },
         [](const PageSession& s) -> const std::string& { return s.pages.miterRise.configurationFile; }},
        {"stair.ors", "STAIR.ors", [](PageSession& s, Operator& o) { OpenRiseConfigController(s, o).save(); },
         [](PageSession& s, Operator& o) { OpenRiseConfigController(s, o).load(); },
         [](const PageSession& s) -> const std::string& { return s.pages.openRise.configurationFile; }},
    };
}

TEST(ConfigDialogFiles, ASaveIntoAMissingFolderSaysSoAndWritesNothing)
{
    for (const Dialog& d : dialogs()) {
        TempDir dir;
        PageSession session;
        test::FillTestShop(session, dir.path());
        RecordingOperator op;
        // The folder "gone" is never created, so opening the file for writing fails. The answer
        // must be queued before save asks for it.
        op.saveAnswers.push_back(dir / "gone" / d.chosen);
        d.save(session, op);
        const fs::path file = dir / "gone" / d.written;
        // An assertion, because messages[0] is read below. The operator is new for each dialog, so
        // the count covers this save alone.
        ASSERT_EQ(op.messages.size(), 1u) << d.chosen;
        // Only the start is compared, since the reason after it depends on the system. For
        // stair.opn it names gone/STAIR.opn, the written name and not the chosen one.
        const std::string said = "Cannot Open File - " + file.string() + " for Write.\n";
        EXPECT_EQ(op.messages[0].substr(0, said.size()), said) << d.chosen;
        EXPECT_GT(op.messages[0].size(), said.size()) << d.chosen << ": the reason follows";
        // Checking the folder covers the file too, and also shows that the save did not create the
        // folder.
        EXPECT_FALSE(fs::exists(dir / "gone")) << d.chosen;
    }
}

TEST(ConfigDialogFiles, ACancelledSaveOrLoadChangesNothing)
{
    for (const Dialog& d : dialogs()) {
        TempDir dir;
        PageSession session;
        test::FillTestShop(session, dir.path());
        RecordingOperator op;
        // A copy, since a reference would follow the session and the comparison below would always
        // hold.
        const std::string before = d.remembered(session);
        // An empty answer stands for Cancel.
        op.saveAnswers.push_back(std::nullopt);
        d.save(session, op);
        op.openAnswers.push_back(std::nullopt);
        d.load(session, op);
        EXPECT_TRUE(op.messages.empty()) << d.chosen;
        // Checked once after both calls, so a change by either the save or the load shows here.
        EXPECT_EQ(d.remembered(session), before) << d.chosen;
        EXPECT_FALSE(fs::exists(dir / d.written)) << d.chosen;
    }
}

} // namespace
} // namespace torvelix
