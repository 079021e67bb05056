// What a run leaves when a file cannot be written (a full disk, injected through the
// file writer's test seam) or when it is killed: the previous files as they were, or
// the complete new ones, never part of one, and a failed run never reported as done.

#include "support/CliRun.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "support/WriteFault.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

extern char** environ;

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

// While alive, every file whose name passes the test fails to be written, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(std::function<bool(const std::string& name)> full)
    {
        SetWriteFaultForTesting([full](const fs::path& target) { return full(target.filename().string()); });
    }
    ~FullDisk() { SetWriteFaultForTesting({}); }
};

// The files in dir, by name; a temporary file left behind shows here too.
std::vector<std::string> FileNames(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const fs::path kOpenCase = fs::path(TORVELIX_GOLDEN_DIR) / "open" / "both_reg_reg_12_rises_two_passes";
const fs::path kBatchCase = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16";

std::vector<std::string> OpenArgs(const TempDir& shop, const fs::path& output)
{
    std::vector<std::string> args = {"--dir", shop.path().string(), "open"};
    for (const std::string& word : test::SplitArgs(test::ReadGoldenArgs(kOpenCase)))
        args.push_back(word);
    if (!output.empty())
        args.insert(args.end(), {"-o", output.string()});
    return args;
}

TEST(FileSafety, PageRunOnAFullDiskKeepsThePreviousProgram)
{
    TempDir shop;
    test::CopyShop(kOpenCase, shop);
    shop.write("stringer.tap", "previous program\r\n");
    const std::vector<std::string> before = FileNames(shop);
    CliRun run;
    {
        FullDisk full([](const std::string& name) { return name == "stringer.tap"; });
        run = Cli(OpenArgs(shop, shop / "stringer.tap"));
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Cannot Open File"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Material Length Required"), std::string::npos);
    EXPECT_EQ(shop.read("stringer.tap"), "previous program\r\n");
    EXPECT_EQ(FileNames(shop), before); // no temporary file left behind

    // With room again the same run writes the whole program.
    run = Cli(OpenArgs(shop, shop / "stringer.tap"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shop.read("stringer.tap"), TempDir::ReadWhole(kOpenCase / "expected.tap"));
}

TEST(FileSafety, JobListOnAFullDiskFailsTheRun)
{
    TempDir shop;
    test::CopyShop(kOpenCase, shop);
    std::ofstream(shop / "setup.ini", std::ios::app)
        << "AUTORUNPATH=" << shop.path().string() << "\r\nCONTROLLERPATH=" << shop.path().string() << "\r\n";
    shop.write("jobs.tap", "previous list");
    CliRun run;
    {
        FullDisk full([](const std::string& name) { return name == "jobs.tap"; });
        run = Cli(OpenArgs(shop, {}));
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Please check the path under the configuration tab"), std::string::npos) << run.err;
    EXPECT_EQ(shop.read("jobs.tap"), "previous list");
}

struct BatchFault {
    const char* what;
    std::function<bool(const std::string&)> full;
    bool programWritten; // the joined program is in place (only the job file failed)
    const char* message;
};

TEST(FileSafety, BatchRunOnAFullDiskWritesNoProgramAndMarksNothingFinished)
{
    const BatchFault faults[] = {
        {"a stringer's own program", [](const std::string& name) { return name.rfind("str", 0) == 0; }, false,
         "Cannot Open File"},
        {"the joined program", [](const std::string& name) { return name == "program.tap"; }, false,
         "Can't open output file."},
        // One commit: a job file that cannot be saved keeps the program out too.
        {"the job file", [](const std::string& name) { return name == "job.csv"; }, false, "Cannot Open File"},
    };
    for (const BatchFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        TempDir shop;
        for (const char* name : {"setup.ini", "stringer.ini", "job.csv"})
            fs::copy_file(kBatchCase / name, shop / name);
        shop.write("program.tap", "previous program\r\n");
        const std::string job = shop.read("job.csv");
        std::vector<std::string> args = {"--dir", shop.path().string(), "batch", (shop / "job.csv").string()};
        for (const std::string& word : test::SplitArgs(test::ReadGoldenArgs(kBatchCase)))
            args.push_back(word);
        args.insert(args.end(), {"-o", (shop / "program.tap").string()});
        CliRun run;
        {
            FullDisk full(fault.full);
            run = Cli(args);
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(fault.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Program written"), std::string::npos);
        EXPECT_EQ(shop.read("job.csv"), job); // nothing marked Finished
        if (fault.programWritten)
            EXPECT_EQ(shop.read("program.tap"), TempDir::ReadWhole(kBatchCase / "expected.tap"));
        else
            EXPECT_EQ(shop.read("program.tap"), "previous program\r\n");
        for (const std::string& name : FileNames(shop))
            EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
    }
}

// Runs the command line in a process of its own, its report going to output; returns
// its id.
pid_t Spawn(std::vector<std::string> args, const char* output = "/dev/null")
{
    std::vector<char*> argv{const_cast<char*>(TORVELIX_CLI_PATH)};
    for (std::string& word : args)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    posix_spawn(&pid, TORVELIX_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(FileSafety, ReportThatCannotBeWrittenFailsTheRun)
{
    TempDir shop;
    test::CopyShop(kOpenCase, shop);
    // Standard output on a full device.
    const pid_t pid = Spawn(OpenArgs(shop, shop / "stringer.tap"), "/dev/full");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(FileSafety, KilledRunLeavesThePreviousOrTheWholeNewProgram)
{
    TempDir shop;
    test::CopyShop(kOpenCase, shop);
    const std::string complete = TempDir::ReadWhole(kOpenCase / "expected.tap");
    const std::string previous = "previous program\r\n";
    // How long a whole run takes here, so that the kills fall all along it.
    shop.write("stringer.tap", previous);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(Spawn(OpenArgs(shop, shop / "stringer.tap")), &status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(shop.read("stringer.tap"), complete);

    int old = 0;
    int replaced = 0;
    const int trials = 20;
    for (int trial = 0; trial < trials; ++trial) {
        shop.write("stringer.tap", previous);
        const pid_t pid = Spawn(OpenArgs(shop, shop / "stringer.tap"));
        std::this_thread::sleep_for(whole * trial / trials);
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        const std::string left = shop.read("stringer.tap");
        EXPECT_TRUE(left == previous || left == complete) << "trial " << trial << ": " << left.size() << " bytes";
        old += left == previous;
        replaced += left == complete;
    }
    EXPECT_EQ(old + replaced, trials);
}

// The command line keeps its preview in memory: a run, finished or killed in the middle,
// leaves nothing in the temporary folder.
TEST(FileSafety, CommandLineRunsLeaveNothingInTheTemporaryFolder)
{
    TempDir shop;
    test::CopyShop(kOpenCase, shop);
    TempDir temporary;
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    std::vector<std::string> args = OpenArgs(shop, shop / "stringer.tap");
    args.insert(args.end(), {"--preview", (shop / "stringer.svg").string()});
    const CliRun run = Cli(args);
    // A run killed at once, and one killed a little later.
    for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
        const pid_t pid = Spawn(OpenArgs(shop, shop / "killed.tap"));
        std::this_thread::sleep_for(wait);
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shop / "stringer.svg"));
    EXPECT_EQ(FileNames(temporary), std::vector<std::string>{});
}

// A job file, the lengths run's input and the label file in the controller's folder that
// are no files: each run ends at once with exit status 1, naming the file and what it
// is; a FIFO is never waited on, /dev/zero never read, and nothing is written.
TEST(FileSafety, JobLengthsAndLabelFilesThatAreNoFilesAreRefusedAtOnce)
{
    const fs::path labelsCase = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "box_codes_100_213_231_left_labels";
    struct Hostile {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
        const char* writeReason; // where the file is to be written, not read
    } hostiles[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file",
         "a FIFO, not a regular file"},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device, not a regular file",
         "a device, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a regular file",
         "Is a directory"},
        {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "a device, not a regular file", "a device, not a regular file"},
    };
    struct Place {
        const char* what;
        const char* hostileName; // the file made hostile, in the shop
        std::vector<std::string> command;
        const char* said; // the sentence before the file and its reason
    } places[] = {
        {"the batch's job file", "hostile.csv", {"batch", "%SHOP%/hostile.csv", "--layout", "1", "--fixture", "0"},
         "Can't open input file.\n"},
        {"the lengths run's job file", "hostile.csv", {"lengths", "%SHOP%/hostile.csv"}, "Can't open input file.\n"},
        {"the label file", "output.pnt", {"batch", "%SHOP%/job.csv", "--layout", "1", "--fixture", "0"},
         "Cannot Open File - %SHOP%/output.pnt for Write.\n File is Probably Currently Open.\n"},
    };
    for (const Place& place : places) {
        for (const Hostile& hostile : hostiles) {
            SCOPED_TRACE(std::string(place.what) + " as " + hostile.what);
            TempDir shop;
            for (const char* name : {"setup.ini", "stringer.ini", "job.csv"})
                fs::copy_file(labelsCase / name, shop / name);
            const std::string job = shop.read("job.csv");
            hostile.make(shop / place.hostileName);
            auto inShop = [&shop](std::string text) {
                for (std::size_t at; (at = text.find("%SHOP%")) != std::string::npos;)
                    text.replace(at, 6, shop.path().string());
                return text;
            };
            std::vector<std::string> args = {"--dir", shop.path().string()};
            for (const std::string& word : place.command)
                args.push_back(inShop(word));
            args.insert(args.end(), {"-o", (shop / "program.tap").string()});
            if (place.command.front() == "lengths")
                args.resize(args.size() - 2);
            const CliRun run = Cli(args);
            EXPECT_EQ(run.status, 1) << run.err;
            const bool written = std::string(place.hostileName) == "output.pnt";
            const std::string expected = inShop(place.said) + (shop / place.hostileName).string() + ": " +
                                         (written ? hostile.writeReason : hostile.reason) + "\n";
            EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(shop / "program.tap"));
            EXPECT_EQ(shop.read("job.csv"), job);
        }
    }
}

// A start after killed runs: their temporary files (older than an hour) in the shop and
// the controller's folder are gone; a run's that may still be writing stays.
TEST(FileSafety, KilledRunsTemporaryFilesAreSweptAtTheNextStart)
{
    TempDir shop;
    TempDir controller;
    test::CopyShop(kOpenCase, shop);
    {
        std::ofstream setup(shop / "setup.ini", std::ios::app | std::ios::binary);
        setup << "CONTROLLERPATH=" << controller.path().string() << "\r\n";
    }
    const std::time_t now = std::time(nullptr);
    auto leave = [now](const fs::path& file, long age) {
        std::ofstream(file) << "part of a program";
        const utimbuf times{now - age, now - age};
        ASSERT_EQ(::utime(file.c_str(), &times), 0);
    };
    leave(shop / ".stringer.tap.Ab12Cd.torvelix-tmp", 7200);
    leave(controller / ".jobs.tap.Ef34Gh.torvelix-tmp", 4000);
    leave(controller / ".stringer.tap.Ij56Kl.torvelix-tmp", 30);
    const CliRun run = Cli(OpenArgs(shop, shop / "p.tap"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(shop / ".stringer.tap.Ab12Cd.torvelix-tmp"));
    EXPECT_FALSE(fs::exists(controller / ".jobs.tap.Ef34Gh.torvelix-tmp"));
    EXPECT_TRUE(fs::exists(controller / ".stringer.tap.Ij56Kl.torvelix-tmp"));
}

} // namespace
} // namespace torvelix
