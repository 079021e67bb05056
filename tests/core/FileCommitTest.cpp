// Several files put in place together or not at all, and the shop folder's lock.

#include "support/TempDir.h"
#include "util/FileCommit.h"
#include "util/ShopLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::vector<std::string> Names(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A commit of three files of which one cannot be put in place: whichever it is, every
// file is as it was before (an old one replaced is put back, a new one removed) and
// nothing is left beside them; the message names the file and the reason.
TEST(FileCommit, OneFileThatCannotBePutInPlaceKeepsEveryOldFile)
{
    const char* names[] = {"program.tap", "jobs.tap", "new.csv"};
    for (const char* failing : names) {
        SCOPED_TRACE(failing);
        TempDir dir;
        dir.write("program.tap", "old program");
        dir.write("jobs.tap", "old list");
        dir.write("acut3.tap", "old cut-off");
        SetCommitFaultForTesting([&](const fs::path& target) { return target.filename() == failing ? ENOSPC : 0; });
        FileCommit commit(dir.path());
        ASSERT_TRUE(commit.stage(dir / "program.tap", "new program"));
        ASSERT_TRUE(commit.stage(dir / "jobs.tap", "new list"));
        ASSERT_TRUE(commit.stage(dir / "new.csv", "new file"));
        commit.remove(dir / "acut3.tap");
        const bool committed = commit.commit();
        SetCommitFaultForTesting({});
        EXPECT_FALSE(committed);
        EXPECT_EQ(FileProblemText(commit.problem()), (dir / failing).string() + ": No space left on device");
        EXPECT_EQ(dir.read("program.tap"), "old program");
        EXPECT_EQ(dir.read("jobs.tap"), "old list");
        EXPECT_EQ(dir.read("acut3.tap"), "old cut-off");
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"acut3.tap", "jobs.tap", "program.tap"}));
    }

    TempDir dir;
    dir.write("program.tap", "old program");
    dir.write("acut3.tap", "old cut-off");
    FileCommit commit(dir.path());
    ASSERT_TRUE(commit.stage(dir / "program.tap", "new program"));
    commit.remove(dir / "acut3.tap");
    ASSERT_TRUE(commit.commit());
    EXPECT_EQ(dir.read("program.tap"), "new program");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"program.tap"});
}

// A file that cannot even be written aside stops the commit before anything changes.
TEST(FileCommit, AFileThatCannotBeWrittenAsideNamesItsReason)
{
    TempDir dir;
    fs::create_directory(dir / "folder.tap");
    FileCommit commit(dir.path());
    EXPECT_FALSE(commit.stage(dir / "missing" / "p.tap", "x"));
    EXPECT_EQ(FileProblemText(commit.problem()), (dir / "missing" / "p.tap").string() + ": No such file or directory");
    EXPECT_EQ(WriteProblemOf(dir / "folder.tap"), EISDIR);
    EXPECT_EQ(WriteProblemOf(dir / "missing" / "p.tap"), ENOENT);
    EXPECT_EQ(WriteProblemOf(dir / "fine.tap"), 0);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"folder.tap"});
}

// A commit killed between putting its files in place and finishing: the next one to take
// the shop puts the old files back. A killed child does the commit up to that moment.
TEST(FileCommit, ACommitKilledHalfWayIsUndoneByTheNextRun)
{
    TempDir dir;
    dir.write("program.tap", "old program");
    const pid_t child = fork();
    if (child == 0) {
        // The second file's rename never returns: the process ends there.
        SetCommitFaultForTesting([](const fs::path& target) {
            if (target.filename() == "jobs.tap")
                _exit(0);
            return 0;
        });
        FileCommit commit(dir.path());
        commit.stage(dir / "program.tap", "new program");
        commit.stage(dir / "jobs.tap", "new list");
        commit.commit();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.read("program.tap"), "new program"); // half done
    RecoverInterruptedCommit(dir.path());
    EXPECT_EQ(dir.read("program.tap"), "old program");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"program.tap"});
    RecoverInterruptedCommit(dir.path()); // nothing more to do
    EXPECT_EQ(dir.read("program.tap"), "old program");
}

TEST(FileCommit, IdentityFollowsSizeTimeAndContent)
{
    TempDir dir;
    dir.write("job.csv", "A1,1\r\n");
    const FileIdentity read = CurrentIdentity(dir / "job.csv", 1024);
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(CurrentIdentity(dir / "job.csv", 1024), read);
    dir.write("job.csv", "A2,1\r\n"); // same size, other bytes
    EXPECT_NE(CurrentIdentity(dir / "job.csv", 1024), read);
    EXPECT_FALSE(CurrentIdentity(dir / "gone.csv", 1024).exists);
}

// A second holder is refused and told who holds the shop; a lock file left by a process
// that died is simply taken over, and names the new holder.
TEST(ShopLock, OneHolderAtATimeAndADeadOnesFileTakenOver)
{
    TempDir dir;
    ShopLock first;
    ASSERT_TRUE(first.acquire(dir.path()));
    ShopLock second;
    EXPECT_FALSE(second.acquire(dir.path(), 0.05));
    ASSERT_TRUE(second.holder());
    EXPECT_EQ(second.holder()->pid, static_cast<long>(getpid()));
    const std::string message = ShopOpenElsewhereMessage(second.holder());
    EXPECT_EQ(message.rfind("This shop is open in another window (process " + std::to_string(getpid()) + " on ", 0),
              0u)
        << message;
    EXPECT_TRUE(std::regex_match(message, std::regex(R"(This shop is open in another window \(process \d+ on .+ since \d\d:\d\d\)\.)")))
        << message;
    first.release();
    EXPECT_TRUE(second.acquire(dir.path()));
    second.release();

    // A process that held the shop and died: its lock ended with it.
    const pid_t child = fork();
    if (child == 0) {
        ShopLock held;
        _exit(held.acquire(dir.path()) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadShopLockHolder(dir.path())->pid, static_cast<long>(child));
    ShopLock after;
    EXPECT_TRUE(after.acquire(dir.path()));
    EXPECT_EQ(ReadShopLockHolder(dir.path())->pid, static_cast<long>(getpid()));
}

} // namespace
} // namespace torvelix
