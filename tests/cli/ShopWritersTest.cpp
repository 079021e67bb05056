// Two writers on one shop, and a job file's every line: what the shop has is never lost.
// The job file's lines that a run, an Edit and a lengths run do not change come back byte
// for byte; of two processes on one shop folder one waits for the other or says who holds
// the shop, and no Finished mark or job list is lost between them; a run killed at any
// moment leaves its files all old or all new.

#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "pages/BatchPageController.h"
#include "pages/StairPageController.h"
#include "support/CliRun.h"
#include "support/Golden.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/FileCommit.h"
#include "util/CText.h"
#include "util/ShopLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;

const fs::path kBatchCase = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16";
const fs::path kOpenCase = fs::path(TORVELIX_GOLDEN_DIR) / "open" / "both_reg_reg_12_rises_two_passes";

// The lines of text, each with its line end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The hostile lines a shop's job file may hold, each to come back as it stood. Layout 1
// holds the record that runs; the record of 26 fields is in layout 2.
struct KeptLine {
    const char* what;
    std::string line; // with its "\r\n"
};
const std::string kRecord = "A1,1,R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n";
const std::string kWide = "B1,2,R,0,12,RH,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M,EXTRA25,EXTRA26 [wide]\r\n";
const std::vector<KeptLine> kKept = {
    {"header", "Job,Layout,Route,Cut Type,Board Length,Stringer Type,Rise,Run,Steps\r\n"},
    {"comment", "[ note: the maple boards first\r\n"},
    {"blank", "\r\n"},
    {"refused record (rise 30)", "R1,1,R,0,12,PAIR,30,10,6,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n"},
    {"NUL byte", std::string("N1,1,R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\0tail\r\n", 70)},
    {"bytes that are not text", "[ \xff\xfe\x01 copied from the office\r\n"},
};

std::string HostileJobFile()
{
    std::string text = kKept[0].line + kRecord;
    for (std::size_t i = 1; i < kKept.size(); ++i)
        text += kKept[i].line;
    return text + kWide;
}

// Every kept line stands in its place, byte for byte; the wide record keeps its fields
// past the 24th and its comment.
void ExpectKept(const std::string& text, const char* after)
{
    SCOPED_TRACE(after);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), kKept.size() + 2) << text;
    EXPECT_EQ(lines[0], kKept[0].line);
    for (std::size_t i = 1; i < kKept.size(); ++i)
        EXPECT_EQ(lines[i + 1], kKept[i].line) << kKept[i].what;
    EXPECT_EQ(lines[1].rfind("A1,1,R,0,12.000,PAIR,7.500,10.000,2,POINTS,STD,", 0), 0u) << lines[1];
    const std::string& wide = lines.back();
    EXPECT_EQ(wide.rfind("B1,2,R,0,12.000,RH,7.500,10.000,", 0), 0u) << wide;
    EXPECT_NE(wide.find(",N,M,EXTRA25,EXTRA26 [wide]\r\n"), std::string::npos) << wide;
}

TEST(JobFileLines, KeptThroughARunAnEditAndALengthsRun)
{
    TempDir shop;
    CopyShop(kBatchCase, shop);
    shop.write("job.csv", HostileJobFile());

    // A run of layout 1 marks its record Finished and keeps every other line.
    CliRun run = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1", "-o",
                      (shop / "out.tap").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Line 5, job R1: Rise must be"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Line 6, job N1: the line holds a NUL byte"), std::string::npos) << run.err;
    ExpectKept(shop.read("job.csv"), "a run");
    EXPECT_NE(Lines(shop.read("job.csv"))[1].find(",2,C,L,S,X,"), std::string::npos); // Finished

    // An Edit of the wide record, given back with 3 rises, then a run of layout 1: the
    // save keeps every line as well.
    {
        PageSession session;
        ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
        test::RecordingOperator op;
        WindowCalls window;
        BatchPageController page(session, window, op);
        op.openAnswers.push_back(shop / "job.csv");
        page.browse();
        ASSERT_EQ(page.lines().size(), 4u); // two records, then the two refused ones
        EXPECT_TRUE(page.lines()[2].refused);
        EXPECT_EQ(page.lines()[2].colour, LineColour::Skip);
        EXPECT_NE(page.lineText(2).find("refused (Rise must be between"), std::string::npos) << page.lineText(2);
        EXPECT_NE(page.lineText(3).find("NUL byte"), std::string::npos) << page.lineText(3);
        page.selectLine(1);
        page.edit();
        session.pages.box.rises = 3;
        ASSERT_TRUE(ReturnStringerToBatch(session, page.batch(), window, op, session.pages.box, 40.0f));
        page.selectLine(0);
        page.batch().store.layout(0)[0].runFlag = kRunFlagRun;
        session.setup.autorunPath.clear();
        op.saveAnswers.push_back(shop / "out.tap");
        ASSERT_TRUE(page.run()) << (op.messages.empty() ? "" : op.messages.back());
    }
    const std::string edited = shop.read("job.csv");
    ExpectKept(edited, "an Edit and a run");
    EXPECT_EQ(Lines(edited).back().rfind("B1,2,R,0,12.000,RH,7.500,10.000,3,", 0), 0u) << edited;

    // The lengths file of it holds the same lines.
    run = Cli({"--dir", shop.path().string(), "lengths", (shop / "job.csv").string()});
    EXPECT_EQ(run.status, 1) << run.err; // the refused records get no length
    ExpectKept(shop.read("job_Lengths.csv"), "a lengths run");
}

// A job file another program saved after the window read it is not written over: the
// run writes nothing, says so, reads the file again and asks; run then, it keeps both.
TEST(JobFileLines, AFileChangedSinceItWasReadIsReadAgainNotOverwritten)
{
    TempDir shop;
    CopyShop(kBatchCase, shop);
    const std::string two = "TWO,2,R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n";
    shop.write("job.csv", kRecord + two);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        shop.write("job.csv", kRecord + two);
        PageSession session;
        ASSERT_TRUE(ReadSettings(session, shop.path()).ok);
        session.setup.autorunPath.clear();
        test::RecordingOperator op;
        WindowCalls window;
        BatchPageController page(session, window, op);
        op.openAnswers.push_back(shop / "job.csv");
        page.browse();
        page.selectLine(0);
        // Meanwhile the command line runs layout 2.
        const CliRun other = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "2",
                                  "-o", (shop / "other.tap").string()});
        ASSERT_EQ(other.status, 0) << other.err;
        const std::string theirs = shop.read("job.csv");
        shop.write("out.tap", "old program");
        op.messages.clear();
        op.yesNoAnswers = {yes};
        op.saveAnswers = {shop / "out.tap", shop / "out.tap"};
        EXPECT_EQ(page.run(), yes);
        ASSERT_GE(op.messages.size(), 2u);
        EXPECT_EQ(op.messages[0], CFormat(kJobFileChangedMessage, (shop / "job.csv").string().c_str()));
        EXPECT_EQ(op.messages[1], "The job file has been read again.\nRun layout 1 of it now?");
        const std::vector<std::string> lines = Lines(shop.read("job.csv"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find(",2,C,L,S,X,"), std::string::npos); // the other run's mark stays
        if (yes) {
            EXPECT_NE(lines[0].find(",2,C,L,S,X,"), std::string::npos);
            EXPECT_NE(shop.read("out.tap"), "old program");
        } else {
            EXPECT_EQ(shop.read("job.csv"), theirs);
            EXPECT_EQ(shop.read("out.tap"), "old program");
        }
    }
}

// A batch run removes the program files that earlier runs left (names it writes itself),
// and only those.
TEST(JobFileLines, ABatchRunRemovesTheProgramFilesOfEarlierRuns)
{
    TempDir shop;
    CopyShop(kBatchCase, shop);
    shop.write("job.csv", kRecord);
    const std::vector<std::string> earlier = {"str7.tap", "acut5.tap", "bcutb3.tap", "tcut12.tap", "mcut0.tap"};
    const std::vector<std::string> others = {"str.tap", "stringer.tap", "acut5.tap.txt", "notes.tap", "str7a.tap"};
    for (const std::string& name : earlier)
        shop.write(name, "earlier");
    for (const std::string& name : others)
        shop.write(name, "keep");
    const CliRun run = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1", "-o",
                            (shop / "out.tap").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : earlier)
        EXPECT_FALSE(fs::exists(shop / name)) << name;
    for (const std::string& name : others)
        EXPECT_EQ(shop.read(name), "keep") << name;
    EXPECT_TRUE(fs::exists(shop / "str0.tap"));
    EXPECT_TRUE(fs::exists(shop / "acut0.tap"));
}

// --------------------------------------------------------------------- two writers

struct Spawned {
    pid_t pid = 0;
    fs::path err;
};

// The command line in a process of its own, its messages into errFile.
Spawned Spawn(std::vector<std::string> args, const fs::path& errFile, const std::string& lockWait)
{
    std::vector<char*> argv{const_cast<char*>(TORVELIX_CLI_PATH)};
    for (std::string& word : args)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TORVELIX_LOCK_WAIT=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("TORVELIX_LOCK_WAIT=" + lockWait);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Spawned spawned;
    spawned.err = errFile;
    posix_spawn(&spawned.pid, TORVELIX_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

int Wait(const Spawned& spawned)
{
    int status = 0;
    waitpid(spawned.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The lock waits of a trial: both wait long, one does not wait, or neither.
std::string RandomWait(std::mt19937& random)
{
    static const char* waits[] = {"0", "0.02", "5"};
    return waits[random() % 3];
}

TEST(ShopWriters, ACommandWaitsForTheShopOrNamesItsHolder)
{
    TempDir shop;
    CopyShop(kBatchCase, shop);
    fs::copy_file(kBatchCase / "job.csv", shop / "job.csv");
    const std::string job = shop.read("job.csv");
    ShopLock window;
    ASSERT_TRUE(window.acquire(shop.path()));
    const char* saved = std::getenv("TORVELIX_LOCK_WAIT");
    setenv("TORVELIX_LOCK_WAIT", "0.05", 1);
    const CliRun run = Cli({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1"});
    if (saved)
        setenv("TORVELIX_LOCK_WAIT", saved, 1);
    else
        unsetenv("TORVELIX_LOCK_WAIT");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("The shop folder " + shop.path().string() + " is in use by process ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Nothing was written."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(CFormat("process %ld on ", static_cast<long>(getpid()))), std::string::npos) << run.err;
    EXPECT_EQ(shop.read("job.csv"), job);
    EXPECT_FALSE(fs::exists(shop / "stringer.tap"));
}

// Two batch runs of different layouts of one job file, at random moments and with random
// waits: a run that got the shop marks its layout Finished, and that mark stays; one that
// did not says who held the shop and exits 1. jobs.tap names the stringer.tap beside it.
TEST(ShopWriters, TwoBatchRunsOnOneJobFileLoseNoFinishedMark)
{
    std::mt19937 random(2601);
    const std::string record = ",R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n";
    int waited = 0;
    int refused = 0;
    // The second run starts within the time one run takes, measured here: on a slow or a
    // busy machine the two still meet.
    std::chrono::steady_clock::duration whole{};
    {
        TempDir shop;
        CopyShop(kBatchCase, shop);
        shop.write("job.csv", "ONE,1" + record + "TWO,2" + record);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(Wait(Spawn({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1"},
                             shop / "err.txt", "5")),
                  0)
            << shop.read("err.txt");
        whole = std::chrono::steady_clock::now() - start;
    }
    for (int trial = 0; trial < 50; ++trial) {
        SCOPED_TRACE(trial);
        TempDir shop;
        CopyShop(kBatchCase, shop);
        shop.write("job.csv", "ONE,1" + record + "TWO,2" + record);
        Spawned runs[2];
        for (int layout = 1; layout <= 2; ++layout) {
            if (layout == 2)
                std::this_thread::sleep_for(whole * static_cast<double>(random() % 1000) / 1000.0);
            runs[layout - 1] = Spawn({"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout",
                                      std::to_string(layout)},
                                     shop / CFormat("err%d.txt", layout), RandomWait(random));
        }
        const int statuses[2] = {Wait(runs[0]), Wait(runs[1])};
        ASSERT_EQ(Lines(shop.read("job.csv")).size(), 2u);
        for (int layout = 1; layout <= 2; ++layout) {
            const int status = statuses[layout - 1];
            const std::string err = TempDir::ReadWhole(runs[layout - 1].err);
            const bool finished = Lines(shop.read("job.csv"))[static_cast<size_t>(layout - 1)].find(",2,C,L,") !=
                                  std::string::npos;
            if (status == 0) {
                EXPECT_TRUE(finished) << "layout " << layout << " ran but is not marked Finished";
                ++waited;
            } else {
                EXPECT_EQ(status, 1) << err;
                EXPECT_NE(err.find("is in use by process"), std::string::npos) << err;
                EXPECT_FALSE(finished);
                ++refused;
            }
        }
        const std::string list = shop.read("jobs.tap");
        EXPECT_EQ(list.rfind("L203 \"" + (shop / "stringer.tap").string() + "\"", 0), 0u) << list;
        EXPECT_TRUE(fs::exists(shop / "stringer.tap"));
    }
    EXPECT_GT(waited, 0);
    EXPECT_GT(refused, 0);
}

// Two page runs on one shop: jobs.tap and stringer.tap always describe the same job.
TEST(ShopWriters, TwoPageRunsLeaveAJobListThatNamesTheirProgram)
{
    TempDir shop;
    CopyShop(kOpenCase, shop);
    const std::string base = test::ReadGoldenArgs(kOpenCase);
    // Each process's job: its rises and its stringers to cut, and the program it writes.
    struct Job {
        std::vector<std::string> args;
        std::string program;
        std::string list;
    } jobs[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args = {"--dir", shop.path().string(), "open"};
        for (const std::string& word : test::SplitArgs(base))
            args.push_back(word);
        args.insert(args.end(), {"--rises", std::to_string(12 + i), "--stringers", std::to_string(3 + 2 * i)});
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        jobs[i] = {args, shop.read("stringer.tap"), shop.read("jobs.tap")};
    }
    ASSERT_NE(jobs[0].program, jobs[1].program);
    std::mt19937 random(2602);
    int refused = 0;
    for (int trial = 0; trial < 50; ++trial) {
        SCOPED_TRACE(trial);
        Spawned runs[2];
        for (int i = 0; i < 2; ++i) {
            // The two do the same work before they take the shop: started within 2 ms of
            // each other, they meet at the lock whatever the machine's speed.
            if (i == 1)
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
            runs[i] = Spawn(jobs[i].args, shop / CFormat("err%d.txt", i), RandomWait(random));
        }
        for (const Spawned& run : runs) {
            const int status = Wait(run);
            const std::string err = TempDir::ReadWhole(run.err);
            if (status != 0) {
                EXPECT_EQ(status, 1) << err;
                EXPECT_NE(err.find("is in use by process"), std::string::npos) << err;
                ++refused;
            }
        }
        const std::string list = shop.read("jobs.tap");
        const std::string program = shop.read("stringer.tap");
        const bool first = list == jobs[0].list && program == jobs[0].program;
        const bool second = list == jobs[1].list && program == jobs[1].program;
        EXPECT_TRUE(first || second) << list;
    }
    EXPECT_GT(refused, 0);
}

// ------------------------------------------------------------------------ kill -9

// Batch runs killed at random moments: the job file, the program, the job list and the
// labels are each the old file or the new one, all of one run together; the next run
// finds the half-done commit undone and no file of the killed run's written aside.
TEST(ShopWriters, KilledBatchRunsLeaveTheirFilesAllOldOrAllNew)
{
    TempDir shop;
    CopyShop(kBatchCase, shop);
    {
        std::ofstream setup(shop / "setup.ini", std::ios::app);
        setup << "PRINTLABELS=1\r\nCONTROLLERPATH=" << shop.path().string() << "\r\nAUTORUNPATH="
              << shop.path().string() << "\r\n";
    }
    const std::string record = ",R,0,12,PAIR,7.5,10,2,POINTS,STD,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n";
    const std::string oldJob = "ONE,1" + record + "TWO,1" + record;
    const std::vector<std::string> names = {"job.csv", "stringer.tap", "jobs.tap", "output.pnt", "str0.tap"};
    auto putOld = [&] {
        shop.write("job.csv", oldJob);
        for (const std::string& name : names)
            if (name != "job.csv")
                shop.write(name, "old " + name);
    };
    const std::vector<std::string> args = {"--dir", shop.path().string(), "batch", (shop / "job.csv").string(),
                                           "--layout", "1"};
    // The new files, from a run that is not killed, and how long it takes.
    putOld();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Wait(Spawn(args, shop / "err.txt", "5")), 0) << shop.read("err.txt");
    const auto whole = std::chrono::steady_clock::now() - start;
    std::map<std::string, std::string> fresh;
    for (const std::string& name : names)
        fresh[name] = shop.read(name);
    ASSERT_NE(fresh["job.csv"], oldJob);

    std::mt19937 random(2603);
    int oldRuns = 0;
    int newRuns = 0;
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        putOld();
        const Spawned run = Spawn(args, shop / "err.txt", "5");
        std::this_thread::sleep_for(whole * static_cast<double>(random() % 1000) / 1000.0 * 1.2);
        kill(run.pid, SIGKILL);
        Wait(run);
        // What the next run to take the shop finds: the killed run's commit undone.
        ShopLock next;
        ASSERT_TRUE(next.acquire(shop.path(), 5));
        RecoverInterruptedCommit(shop.path());
        next.release();
        int old = 0;
        int renewed = 0;
        for (const std::string& name : names) {
            const std::string now = shop.read(name);
            if (name == "job.csv" ? now == oldJob : now == "old " + name)
                ++old;
            else if (now == fresh[name] || (name == "output.pnt" && now.size() == fresh[name].size()))
                ++renewed; // the labels carry the day's date
            else
                ADD_FAILURE() << name << " is neither the old nor the new file";
        }
        EXPECT_TRUE(old == 0 || renewed == 0) << old << " old, " << renewed << " new";
        oldRuns += old == static_cast<int>(names.size());
        newRuns += renewed == static_cast<int>(names.size());
        for (const auto& entry : fs::directory_iterator(shop.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.front(), '.') << "left by the killed run: " << name;
        }
    }
    EXPECT_GT(oldRuns, 0);
    EXPECT_GT(newRuns, 0);
}

} // namespace
} // namespace torvelix
