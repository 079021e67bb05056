// Files that are no files (a FIFO, a device, a folder, a link to a device) are refused at
// once with their name and what they are, by every reader and writer; every failed write
// says which file and why; links are written through; a killed run's temporary files are
// removed; the password is digested once, and saved as its digest.

#include "shared/PageSession.h"
#include "preview/PreviewRecorder.h"
#include "settings/Password.h"
#include "settings/SettingsLifecycle.h"
#include "settings/SetupFile.h"
#include "support/TempDir.h"
#include "support/WriteFault.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <sys/stat.h>
#include <utime.h>

namespace torvelix {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

struct HostileFile {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason; // what the file is, as the operator is told
};

const HostileFile kHostileFiles[] = {
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
    {"/dev/zero behind a link", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "a device, not a regular file"},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a regular file"},
    {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
     "a device, not a regular file"},
};

// Each way into a file returns at once (a FIFO never blocks) and names the file and
// what it is; nothing is written into or beside it.
TEST(FileSafety, HostileFilesAreRefusedAtOnceWithWhatTheyAre)
{
    for (const HostileFile& c : kHostileFiles) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir / "output.pnt";
        c.make(file);

        const TextFileRead read = ReadTextFile(file, 1024);
        EXPECT_EQ(read.status, TextFileStatus::NotRegular);
        EXPECT_EQ(TextFileProblem(read, 1024), c.reason);

        for (const char* mode : {"rb", "wb", "ab"}) {
            std::string why;
            EXPECT_EQ(OpenRegularFile(file, mode, &why), nullptr) << mode;
            EXPECT_EQ(why, file.string() + ": " + c.reason) << mode;
        }

        AtomicFile atomic;
        EXPECT_FALSE(atomic.open(file));
        const std::string expected = file.string() + ": "
            + (std::string(c.what) == "a folder" ? std::string("Is a directory") : std::string(c.reason));
        EXPECT_EQ(atomic.error(), expected);
        std::string why;
        EXPECT_FALSE(WriteFileAtomically(file, "labels", &why));
        EXPECT_EQ(why, expected);
        // Nothing beside it: no temporary file was made.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

// The preview's scratch file in the shop folder, made hostile: the preview is not
// recorded to it, and nothing waits on it or writes into it.
TEST(FileSafety, PreviewScratchFileThatIsNoFileIsLeftAlone)
{
    for (const HostileFile& c : kHostileFiles) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir / "sdraw.tmp");
        PreviewRecorder recorder(dir / "sdraw.tmp");
        EXPECT_FALSE(recorder.reset());
        recorder.flush();
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir / "sdraw.tmp")));
    }
}

TEST(FileSafety, RegularFilesOpenAsBefore)
{
    TempDir dir;
    dir.write("a.txt", "old");
    std::FILE* append = OpenRegularFile(dir / "a.txt", "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("+", append);
    std::fclose(append);
    EXPECT_EQ(dir.read("a.txt"), "old+");
    std::FILE* write = OpenRegularFile(dir / "a.txt", "wb");
    ASSERT_NE(write, nullptr);
    std::fputs("new", write);
    std::fclose(write);
    EXPECT_EQ(dir.read("a.txt"), "new");
    std::FILE* created = OpenRegularFile(dir / "b.txt", "wb");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_TRUE(fs::is_regular_file(dir / "b.txt"));
}

// The system's reason follows the file's name whatever step failed.
TEST(FileSafety, FailedWritesSayWhichFileAndWhy)
{
    struct Case {
        const char* what;
        const char* target;      // inside the test folder
        int injected;            // errno a test fault gives the write, 0 none
        const char* reason;
    } cases[] = {
        {"a full disk", "setup.ini", ENOSPC, "No space left on device"},
        {"a refused write", "setup.ini", EACCES, "Permission denied"},
        {"a folder in the way", "folder", 0, "Is a directory"},
        {"a folder that is not there", "gone/setup.ini", 0, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir / "folder");
        dir.write("setup.ini", "old");
        if (c.injected)
            SetWriteFaultForTesting([](const fs::path&) { return true; }, c.injected);
        std::string why;
        EXPECT_FALSE(WriteFileAtomically(dir / c.target, "new", &why));
        SetWriteFaultForTesting({});
        EXPECT_EQ(why, (dir / c.target).string() + ": " + c.reason);
        EXPECT_EQ(dir.read("setup.ini"), "old");
    }
}

// setup.ini kept elsewhere behind a link: the file it names is replaced in its own
// folder, the link stays a link, and no temporary file is left in either folder.
TEST(FileSafety, SettingsFileThatIsALinkIsSavedThroughIt)
{
    TempDir shop;
    TempDir kept;
    kept.write("setup.ini", "APPNAME=North\r\n");
    ASSERT_EQ(::chmod((kept / "setup.ini").c_str(), 0640), 0);
    fs::create_symlink(kept / "setup.ini", shop / "setup.ini");
    shop.write("stringer.ini", "clearance=0.5\r\n");
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
    session.setup.appName = "SOUTH";
    EXPECT_TRUE(SaveSettings(session).empty());
    EXPECT_TRUE(fs::is_symlink(shop / "setup.ini"));
    EXPECT_NE(kept.read("setup.ini").find("APPNAME=SOUTH\r\n"), std::string::npos);
    EXPECT_EQ(fs::status(kept / "setup.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const fs::path& folder : {shop.path(), kept.path()})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(IsTemporaryFileName(entry.path().filename().string())) << entry.path();
}

// A killed run's temporary files (older than an hour) go; a running one's stay, and so
// does every file that only looks like one.
TEST(FileSafety, StaleTemporaryFilesAreSwept)
{
    TempDir dir;
    struct File {
        const char* name;
        long ageSeconds;
        bool removed;
    } files[] = {
        {".stringer.tap.a8XfQ2.torvelix-tmp", 7200, true},
        {".setup.ini.Zz0000.torvelix-tmp", 3700, true},
        {".jobs.tap.b9YgR3.torvelix-tmp", 60, false},   // another run may be writing it
        {"stringer.tap.torvelix-tmp", 7200, false},      // not ours: no leading dot
        {".torvelix-tmp", 7200, false},                  // too short to be ours
        {".setup.ini.Q1w2E3", 7200, false},              // no suffix
        {"setup.ini", 7200, false},
    };
    const std::time_t now = std::time(nullptr);
    for (const File& f : files) {
        dir.write(f.name, "x");
        const utimbuf times{now - f.ageSeconds, now - f.ageSeconds};
        ASSERT_EQ(::utime((dir / f.name).c_str(), &times), 0);
    }
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), 2);
    for (const File& f : files)
        EXPECT_EQ(fs::exists(dir / f.name), !f.removed) << f.name;
    // An interrupted write's file is one of them.
    AtomicFile pending;
    ASSERT_TRUE(pending.open(dir / "stringer.tap"));
    int temporaries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        temporaries += IsTemporaryFileName(entry.path().filename().string());
    EXPECT_EQ(temporaries, 2); // the young one above and this one
}

// The last PASSWORD line counts; a plain password is saved back as its digest, and a
// copy kept aside of an unreadable setup.ini is its owner's alone.
TEST(FileSafety, PasswordIsDigestedOnceAndNeverSavedPlain)
{
    TempDir dir;
    std::string setup = "APPNAME=North\r\n";
    for (int i = 0; i < 50; ++i)
        setup += "PASSWORD=WRONG" + std::to_string(i) + "\r\n";
    setup += "PASSWORD=Treads\r\n";
    dir.write("setup.ini", setup);
    dir.write("stringer.ini", "clearance=0.5\r\n");
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir.path()).ok);
    EXPECT_TRUE(CheckPassword("treads", session.setup.password));
    EXPECT_FALSE(CheckPassword("wrong49", session.setup.password));
    ASSERT_TRUE(SaveSettings(session).empty());
    const std::string saved = dir.read("setup.ini");
    EXPECT_EQ(saved.find("TREADS"), std::string::npos);
    ASSERT_NE(saved.find("\nPASSWORD="), std::string::npos);
    const std::size_t at = saved.find("\nPASSWORD=") + 1;
    const std::string stored = saved.substr(at + 9, saved.find('\r', at) - at - 9);
    EXPECT_TRUE(IsPasswordDigest(stored)) << stored;
    EXPECT_TRUE(CheckPassword("TREADS", stored));

    // Unreadable (an unknown key after the plain password): kept aside, owner only.
    TempDir bad;
    bad.write("setup.ini", "PASSWORD=OAK\r\nNOSUCHKEY=1\r\n");
    ASSERT_EQ(::chmod((bad / "setup.ini").c_str(), 0644), 0);
    PageSession again;
    SettingsLoad load = ReadSettings(again, bad.path());
    ASSERT_FALSE(load.ok);
    GuardUnreadableSettings(again, load);
    ASSERT_TRUE(fs::exists(bad / "setup.ini.bad"));
    EXPECT_EQ(fs::status(bad / "setup.ini.bad").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// setup.ini with three values beyond their ranges, two on one line: the exit saves it as
// usual only once every one is mended, keeps it quietly when nothing but the page
// changed, and asks otherwise, naming the values still beyond their ranges.
TEST(FileSafety, KeptSetupIsSavedOnceEveryRefusedValueIsMended)
{
    TempDir dir;
    dir.write("setup.ini", "TABLE=X0 Y0 W5000 H9000 B2\r\nFLOORALLOWANCE=99\r\n");
    dir.write("stringer.ini", "clearance=0.5\r\n");
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir.path()).ok);
    ASSERT_TRUE(session.guard.keptSetup);
    EXPECT_EQ(session.guard.keptSetup->names, (std::vector<std::string>{"TABLE W", "TABLE H", "FLOORALLOWANCE"}));
    struct Case {
        const char* what;
        std::function<void(MachineSetup&)> change;
        KeptSetupExit exit;
        std::vector<std::string> unmended;
    } cases[] = {
        {"nothing", [](MachineSetup&) {}, KeptSetupExit::KeepQuietly, {"TABLE W", "TABLE H", "FLOORALLOWANCE"}},
        {"the page only", [](MachineSetup& s) { s.lastPage = 3; }, KeptSetupExit::KeepQuietly,
         {"TABLE W", "TABLE H", "FLOORALLOWANCE"}},
        {"another value", [](MachineSetup& s) { s.homeX = -14.0f; }, KeptSetupExit::Ask,
         {"TABLE W", "TABLE H", "FLOORALLOWANCE"}},
        {"the table mended, the allowance not", [](MachineSetup& s) { s.tableW = 60.0f, s.tableH = 190.0f; },
         KeptSetupExit::Ask, {"FLOORALLOWANCE"}},
        {"every one mended", [](MachineSetup& s) { s.tableW = 60.0f, s.tableH = 190.0f, s.floorAllowance = 1.5f; },
         KeptSetupExit::Save, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineSetup now = session.setup;
        c.change(now);
        const KeptSetupState state = SetupStateAtExit(now, session.guard);
        EXPECT_EQ(state.exit, c.exit);
        std::vector<std::string> names;
        for (const std::string& reason : state.unmended)
            names.push_back(reason.substr(0, reason.find(" must be ")));
        EXPECT_EQ(names, c.unmended);
    }
    const std::string before = dir.read("setup.ini");
    EXPECT_TRUE(SaveSettings(session).empty());
    EXPECT_EQ(dir.read("setup.ini"), before); // kept
    ReleaseKeptSetup(session.guard);
    EXPECT_TRUE(SaveSettings(session).empty());
    EXPECT_NE(dir.read("setup.ini").find("TABLE=X0.000 Y0.000 W50.000 H"), std::string::npos);
}

} // namespace
} // namespace torvelix
