/*
 * Follows settings files through a start and an exit, and covers the atomic file write separately.
 * Reading fills the session and reports the first bad line without touching the disk; guarding
 * puts an unreadable file aside under a new name; saving then writes the files again. The tests
 * mostly judge the result by reading the folder with a second, fresh session. Guarding has to come
 * before saving, or the new file would take the place of the unreadable one.
 */
#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/TempDir.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Start then exit, as the application does: read, protect what failed, write.
SettingsLoad StartAndExit(const TempDir& dir, PageSession& session)
{
    SettingsLoad load = ReadSettings(session, dir.path());
    GuardUnreadableSettings(session, load);
    // SaveSettings returns a list of what went wrong, so empty means success.
    EXPECT_TRUE(SaveSettings(session).empty());
    return load;
}

TEST(SettingsLifecycle, FirstStartWithoutFilesCreatesBothWithDefaults)
{
    TempDir dir;
    PageSession session;
    SettingsLoad load = StartAndExit(dir, session);
    // Missing files make the load fail just like unreadable ones. The exit still writes both, and
    // the second session can read them.
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.message, "Unable to read SETUP.INI file.");

    PageSession next;
    ASSERT_TRUE(ReadSettings(next, dir.path()).ok);
    EXPECT_TRUE(next.stringer.materials.empty());
    EXPECT_TRUE(next.stringer.fixtures.empty());
    EXPECT_EQ(next.setup.autorunPath, dir.path().string());
    EXPECT_EQ(next.setup.appName, "TORVELIX");
    // There was no file to keep, so no .bad copy may appear.
    EXPECT_FALSE(fs::exists(dir / "setup.ini.bad"));
}

TEST(SettingsLifecycle, UnreadableSetupIsKeptAndStringerLeftUntouched)
{
    TempDir dir;
    const std::string badSetup = "APPNAME=North Shop\r\nLASTPAGE=2\r\nFOO=1\r\nVAC=1\r\n";
    const std::string stringer = "material=n\"OAK\" w11.25\r\nclearance=0.5\r\n";
    dir.write("setup.ini", badSetup);
    dir.write("stringer.ini", stringer);

    PageSession session;
    SettingsLoad load = StartAndExit(dir, session);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.message, "Unable to read SETUP.INI file.");
    EXPECT_EQ(load.read.lineNumber, 3);
    EXPECT_EQ(load.read.lineText, "FOO=1");
    EXPECT_NE(load.detail.find("setup.ini.bad"), std::string::npos);

    EXPECT_EQ(dir.read("setup.ini.bad"), badSetup);
    // Equal to the byte: a failed setup.ini also keeps the exit from writing stringer.ini, which
    // would otherwise lose its material.
    EXPECT_EQ(dir.read("stringer.ini"), stringer);
    // The new setup.ini holds what was read before the bad line, and the defaults.
    PageSession next;
    ASSERT_TRUE(ReadSettings(next, dir.path()).ok);
    EXPECT_EQ(next.setup.appName, "NORTH SHOP");
    EXPECT_EQ(next.setup.lastPage, 2);
    EXPECT_EQ(next.setup.vac, 0);
    EXPECT_EQ(next.stringer.materials.size(), 1u);
}

TEST(SettingsLifecycle, UnreadableStringerIsKeptAndRewrittenFromWhatWasRead)
{
    TempDir dir;
    const std::string badStringer = "material=n\"OAK\" w11.25\r\nmaterial= w3\r\n";
    dir.write("setup.ini", "LASTPAGE=1\r\n");
    dir.write("stringer.ini", badStringer);

    PageSession session;
    SettingsLoad load = StartAndExit(dir, session);
    EXPECT_EQ(load.message, "Unable to read STRINGER.INI file.");
    EXPECT_EQ(load.read.lineNumber, 2);
    EXPECT_EQ(dir.read("stringer.ini.bad"), badStringer);

    PageSession next;
    ASSERT_TRUE(ReadSettings(next, dir.path()).ok);
    ASSERT_EQ(next.stringer.materials.size(), 1u);
    EXPECT_EQ(next.stringer.materials[0].name, "OAK");
    EXPECT_EQ(next.setup.lastPage, 1);
}

TEST(SettingsLifecycle, AnEarlierKeptFileIsNotReplaced)
{
    TempDir dir;
    // The name for the kept copy is already taken, so the next one gets .bad.2 and the first stays
    // as it was.
    dir.write("setup.ini.bad", "first\n");
    dir.write("setup.ini", "SECOND=1\n");
    PageSession session;
    StartAndExit(dir, session);
    EXPECT_EQ(dir.read("setup.ini.bad"), "first\n");
    EXPECT_EQ(dir.read("setup.ini.bad.2"), "SECOND=1\n");
}

TEST(SettingsLifecycle, ReadingChangesNoFile)
{
    TempDir dir;
    dir.write("setup.ini", "FOO=1\n");
    PageSession session;
    // Called without the guard and save steps, to show that the changes on disk come from those
    // two.
    EXPECT_FALSE(ReadSettings(session, dir.path()).ok);
    EXPECT_EQ(dir.read("setup.ini"), "FOO=1\n");
    EXPECT_FALSE(fs::exists(dir / "setup.ini.bad"));
    EXPECT_FALSE(fs::exists(dir / "stringer.ini"));
}

TEST(AtomicWrite, ReplacesWholeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    // Longer than the new text, so a write over the old file that did not cut it off would leave a
    // tail behind.
    dir.write("a.ini", "old content that is longer than the new\n");
    // Narrowed on purpose: a replacement file with ordinary default rights would fail the
    // comparison below.
    fs::permissions(dir / "a.ini", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(dir / "a.ini", "new\r\n"));
    EXPECT_EQ(dir.read("a.ini"), "new\r\n");
    EXPECT_EQ(fs::status(dir / "a.ini").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++entries;
    // Just a.ini; a temporary file left behind would make it two.
    EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, FailsWithoutTouchingAnything)
{
    TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder" / "a.ini", "x"));
    // A folder already has the target's name, so the write must fail and leave the folder in
    // place.
    fs::create_directory(dir / "b.ini");
    EXPECT_FALSE(WriteFileAtomically(dir / "b.ini", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "b.ini"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++entries;
    // The folder b.ini alone: neither missing-folder nor a temporary file was created.
    EXPECT_EQ(entries, 1);
}

TEST(PageSession, TwoSessionsDoNotShareSettings)
{
    PageSession a;
    PageSession b;
    SetDefaultSettings(a, "/one");
    SetDefaultSettings(b, "/two");
    // Changed after both sessions have their defaults, so a value shared between them would show
    // up in b.
    a.setup.lastPage = 4;
    a.stringer.materials.push_back({});
    EXPECT_EQ(b.setup.lastPage, 0);
    EXPECT_TRUE(b.stringer.materials.empty());
    EXPECT_EQ(b.setup.controllerPath, "/two");
}

} // namespace
} // namespace torvelix
