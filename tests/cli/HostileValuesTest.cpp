// Values that read as numbers but cannot make a stair, given on the command line, in the
// settings files and in a job file: each is refused with a message that names the
// field or the file's line and the range, the command ends with status 1 and no program
// is written. The inputs that once never finished (a pin search whose step no longer
// moved a float) each return.

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace torvelix {
namespace {

using test::Cli;
using test::CliRun;
using test::CopyShop;
using test::TempDir;

const std::string kNines(39, '9');

struct HostileCase {
    std::string page;
    std::vector<std::string> options;
    std::string message; // the line printed on stderr
};

// How a case reads in a failure: the command it runs.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.page;
    for (const std::string& option : c.options)
        *os << ' ' << (option == kNines ? std::to_string(option.size()) + " nines" : option);
}

// A word of a test's name: letters and digits kept, a minus sign spelled, a run of
// anything else one underscore; 39 nines read "39nines".
std::string NameWord(const std::string& text)
{
    if (text.size() > 12 && text.find_first_not_of('9') == std::string::npos)
        return std::to_string(text.size()) + "nines";
    std::string word;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            word += c;
        else if (c == '-' && word.empty())
            word += "minus";
        else if (!word.empty() && word.back() != '_')
            word += '_';
    }
    while (!word.empty() && word.back() == '_')
        word.pop_back();
    return word;
}

// "open_rise_1e308", "box_bottom_cut_OPEN_offset_amount_1e30": the same each build.
std::string HostileCaseName(const testing::TestParamInfo<HostileCase>& info)
{
    std::string name = info.param.page;
    for (const std::string& option : info.param.options)
        name += "_" + NameWord(option.rfind("--", 0) == 0 ? option.substr(2) : option);
    return name;
}

class HostileOption : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileOption, RefusedWithItsMessageAndNothingWritten)
{
    const HostileCase& c = GetParam();
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    const std::string setupBefore = shop.read("setup.ini");
    const std::string stringerBefore = shop.read("stringer.ini");
    std::vector<std::string> args{"--dir", shop.path().string(), c.page, "--rises", "12", "--rise", "7.375",
                                  "--run", "10.25"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", (shop / "out.tap").string()});

    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(shop / "out.tap"));
    EXPECT_EQ(shop.read("setup.ini"), setupBefore);
    EXPECT_EQ(shop.read("stringer.ini"), stringerBefore);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, HostileOption,
    testing::Values(
        HostileCase{"open", {"--run", kNines}, "Rough Cut (run) must be between 1 and 48 inches."},
        HostileCase{"box", {"--run", kNines}, "Rough Cut (run) must be between 1 and 48 inches."},
        HostileCase{"miterrise", {"--run", kNines}, "Rough Cut must be between 1 and 48 inches."},
        HostileCase{"open", {"--rise", "999999999"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"open", {"--rise", "99999999"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"box", {"--rise", "9999999999"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"box", {"--run", "9999999999"}, "Rough Cut (run) must be between 1 and 48 inches."},
        HostileCase{"open", {"--rises", "100000"}, "Number of Rises must be between 1 and 100."},
        HostileCase{"box", {"--rises", "100000"}, "Number of Rises must be between 1 and 100."},
        HostileCase{"miterrise", {"--rises", "100000"}, "Number of Rises must be between 1 and 100."},
        HostileCase{"openrise", {"--rises", "100000"}, "Number of Rises must be between 1 and 100."},
        HostileCase{"box", {"--rises", "2147483648"}, "Number of Rises must be between 1 and 100."},
        HostileCase{"box", {"--y-position", "inf"}, "Y Position must be between -1000 and 1000 inches."},
        HostileCase{"box", {"--y-position", "1e308"}, "Y Position must be between -1000 and 1000 inches."},
        HostileCase{"miterrise", {"--y-position", "inf"}, "Y Position must be between -1000 and 1000 inches."},
        HostileCase{"miterrise", {"--y-position", "1e308"}, "Y Position must be between -1000 and 1000 inches."},
        HostileCase{"miterrise", {"--stringers", "-1"}, "Stringers to Cut must be between 0 and 1000."},
        HostileCase{"openrise", {"--stringers", "-1"}, "Stringers To Cut must be between 0 and 1000."},
        HostileCase{"miterrise", {"--stringers", "nan"}, "Stringers to Cut must be between 0 and 1000."},
        HostileCase{"openrise", {"--stringers", "nan"}, "Stringers To Cut must be between 0 and 1000."},
        HostileCase{"miterrise", {"--rise", "nan"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"openrise", {"--rise", "nan"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"open", {"--rise", "1e308"}, "Rise Height must be between 1 and 24 inches."},
        HostileCase{"box", {"--top-extra", "nan"}, "Top Extra Material must be between -120 and 120 inches."},
        HostileCase{"box", {"--top-extra", "inf"}, "Top Extra Material must be between -120 and 120 inches."},
        HostileCase{"box", {"--bottom-extra", "1e308"},
                    "Bottom Extra Material must be between -120 and 120 inches."},
        HostileCase{"open", {"--top-extra", "1e308"}, "Top Extra Material must be between -120 and 120 inches."},
        HostileCase{"box", {"--bottom-cut", "OPEN", "--offset-amount", "1e30"},
                    "Offset Amount must be between -24 and 24 inches."},
        HostileCase{"miterrise", {"--top-cut", "CUT", "--top-width", "480"},
                    "Fixed Length for top run must be between 0 and 48 inches."}),
    HostileCaseName);

// Lengths given as a stair shop writes them make the same program as their decimals.
TEST(InchOptions, FractionsMakeTheSameProgramAsDecimals)
{
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    auto program = [&shop](const std::string& page, std::vector<std::string> lengths) {
        std::vector<std::string> args{"--dir", shop.path().string(), page, "--rises", "12"};
        args.insert(args.end(), lengths.begin(), lengths.end());
        args.insert(args.end(), {"-o", (shop / "out.tap").string()});
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return shop.read("out.tap");
    };
    for (const char* page : {"open", "box", "miterrise", "openrise"}) {
        const std::string decimals = program(page, {"--rise", "7.375", "--run", "10.25", "--top-allowance", "0.5"});
        ASSERT_FALSE(decimals.empty()) << page;
        EXPECT_EQ(program(page, {"--rise", "7 3/8", "--run", "10 1/4", "--top-allowance", "1/2"}), decimals) << page;
        EXPECT_EQ(program(page, {"--rise", "7-3/8", "--run", "10-1/4", "--top-allowance", "4/8"}), decimals) << page;
        // Fractions no tape marks: the same program as their decimals, not as the nearest
        // sixteenth's.
        const std::string fine = program(page, {"--rise", "7.15625", "--run", "10.13", "--top-allowance", "0.109375"});
        ASSERT_FALSE(fine.empty()) << page;
        EXPECT_EQ(program(page, {"--rise", "7 5/32", "--run", "10 13/100", "--top-allowance", "7/64"}), fine) << page;
    }
}

// A settings value beyond its range is not used: the command names the file, the line
// and the range, writes nothing and leaves the file as it was.
struct HostileSetting {
    const char* name;    // the test's name
    const char* file;
    const char* line;    // replaces the line that starts with the same key
    const char* message; // on stderr
};

void PrintTo(const HostileSetting& c, std::ostream* os) { *os << c.file << ": " << c.line; }

class HostileSettingsValue : public testing::TestWithParam<HostileSetting> {};

TEST_P(HostileSettingsValue, NamedWithItsLineAndNotUsed)
{
    const HostileSetting& c = GetParam();
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    std::string text = shop.read(c.file);
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find('=') + 1);
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, c.line);
    shop.write(c.file, text);

    for (const char* page : {"open", "box"}) {
        const CliRun run = Cli({"--dir", shop.path().string(), page, "-o", (shop / "out.tap").string()});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(shop / "out.tap"));
    }
    const CliRun check = Cli({"--dir", shop.path().string(), "check-settings"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
    EXPECT_EQ(shop.read(c.file), text);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, HostileSettingsValue,
    testing::Values(
        HostileSetting{"clearance_inf", "stringer.ini", "clearance=inf",
                       "stringer.ini, line 33: clearance=inf: CLEARANCE must be between -12 and 24 inches; "
                       "the value is not used."},
        HostileSetting{"boxconfig_r999", "stringer.ini", "boxconfig=t0 g0.063 j0.125 p0.500 s0.750 r999 o0.500 n1.125 w7.000 m0",
                       "BOXCONFIG R must be between 0 and 12 inches"},
        HostileSetting{"fixture_y99999", "stringer.ini", "fixture=n\"LEFT SIDE\"  x2.000 u14.000 y99999 z0.000 w0.000 l1 r1",
                       "FIXTURE Y must be between -1000 and 1000 inches"},
        HostileSetting{"homeaxis_x99999", "setup.ini", "HOMEAXISSETTINGS=X99999 U75.000",
                       "setup.ini, line 5: HOMEAXISSETTINGS=X99999 U75.000: HOMEAXISSETTINGS X must be between "
                       "-1000 and 1000 inches; the value is not used."},
        HostileSetting{"endaxis_y_minus20000", "setup.ini", "ENDAXISSETTINGS=X0.000 Y-20000 U60.500",
                       "ENDAXISSETTINGS Y must be between -1000 and 1000 inches"}),
    [](const testing::TestParamInfo<HostileSetting>& info) { return std::string(info.param.name); });

// A job file record beyond its range is refused with its line and job; the rest of the
// file is read and gets its lengths. The record that once kept the pin search going
// for ever now ends the command.
TEST(HostileJobFile, RecordRefusedTheRestLoads)
{
    TempDir shop;
    CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    std::string jobs = TempDir::ReadWhole(TORVELIX_EXAMPLES_DIR "/shop/jobs.csv");
    jobs += "HUGE-1,3,EAST,0,16.000,PAIR,9999999999,10.250,8,POINTS,CSFWN,0.000,0.000,*,0.000,0.000,1,A,B,C,D,*,*,*\n";
    jobs += "HUGE-2,3,EAST,1,16.000,PAIR,7.375,10.250,2147483647,REG,STD,0.000,0.000,*,0.000,0.000,1,A,B,C,D,*,*,*\n";
    shop.write("jobs.csv", jobs);

    const CliRun lengths = Cli({"--dir", shop.path().string(), "lengths", (shop / "jobs.csv").string()});
    EXPECT_EQ(lengths.status, 1);
    EXPECT_NE(lengths.err.find("job HUGE-1: Rise must be between 1 and 24 inches; the record has no length."),
              std::string::npos)
        << lengths.err;
    EXPECT_NE(lengths.err.find("job HUGE-2: Steps must be between 1 and 100; the record has no length."),
              std::string::npos)
        << lengths.err;
    // The good records have their lengths; the refused ones are copied as they were.
    const std::string written = shop.read("jobs_Lengths.csv");
    EXPECT_NE(written.find("MAPLE-12-BSMT,1,EAST,0,16.000,PAIR,7.375,10.250,8"), std::string::npos) << written;
    EXPECT_NE(written.find("HUGE-1,3,EAST,0,16.000,PAIR,9999999999,10.250,8,POINTS,CSFWN,0.000,0.000,*,"),
              std::string::npos)
        << written;

    // The batch reads the rest of the file and cuts a layout without the refused records.
    const CliRun batch = Cli({"--dir", shop.path().string(), "batch", (shop / "jobs.csv").string(), "--layout",
                              "1", "-o", (shop / "layout.tap").string()});
    EXPECT_NE(batch.err.find("job HUGE-1: Rise must be between 1 and 24 inches; the record is not loaded."),
              std::string::npos)
        << batch.err;
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(std::filesystem::exists(shop / "layout.tap"));
}

} // namespace
} // namespace torvelix
