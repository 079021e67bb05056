#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void FillBatchShop(PageSession& session, const fs::path& dir)
{
    SetDefaultSettings(session, dir);
    session.recorder.setFile(dir / "sdraw.tmp");
    session.stringer.materials.push_back(
        {"2X12", 11.25f, 1.5f, 1.0f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1, 3, 0});
    session.stringer.fixtures.push_back({"LEFT", 2.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 1});
    session.stringer.fixtures.push_back({"RIGHT", 46.0f, 58.0f, 2.0f, 0.0f, 0.0f, 0, 0});
    session.stringer.fixtures.push_back({"BOTH", 46.0f, 14.0f, 2.0f, 0.0f, 0.0f, 1, 0});
    session.stringer.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    session.stringer.bits = {0.25f, 1, 0.0f, 0.1875f, 2, 0.0f, 0, 0.0f, 0, 0.0f, 0, 0.75f};
    session.stringer.box = {1.0f, 0.063f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0f};
    session.stringer.clearance = 2.0f;
    LoadPageJobs(session.pages, session.stringer);
}

// Has exactly 24 fields, the fewest a line may have: with one less it is a format error below. The
// "*" fields show what a missing value turns into. The line is 65 characters long, and the length
// cases add to it.
constexpr const char* kExample = "A1,*,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M";

// Parses a line that is expected to be good. The check is an EXPECT because the ASSERT macros
// can't be used in a function that returns a value, so after a failure the caller still goes on
// with whatever the record holds.
BatchRecord Parsed(std::string_view line)
{
    BatchRecord record;
    const JobLineParse parse = ParseJobLine(line, record);
    EXPECT_EQ(parse.result, JobLineResult::Filled) << line << ": " << parse.problem;
    return record;
}

// ------------------------------------------------------------------------ code tables

TEST(BatchCodes, BottomCutCodesOfEveryName)
{
    // The order of the parts is the code: a single name is 100 plus its index, a pair is 200 plus
    // ten times the first index plus the second. STD/OPEN has indexes 1 and 3, which gives 213.
    const char* parts[] = {"CSFWN", "STD", "WINDER", "OPEN", "NONE"};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(BottomCutCode(parts[x]), 100 + x);
        EXPECT_EQ(BottomCutName(kBatchBox, 100 + x), parts[x]);
        for (int y = 0; y < 5; ++y) {
            const std::string name = std::string(parts[x]) + "/" + parts[y];
            EXPECT_EQ(BottomCutCode(name), 200 + 10 * x + y) << name;
            EXPECT_EQ(BottomCutName(kBatchBox, 200 + 10 * x + y), name);
        }
    }
    EXPECT_EQ(BottomCutCode("std/open"), 213);
    EXPECT_EQ(BottomCutCode("Winder/Std"), 221);
    // The whole name has to match: a missing half, a third part, a leading blank or a name from
    // the miter list gives 0, which is no valid box code.
    for (const char* none : {"", "REG", "STD/", "/STD", "STD/OPEN/NONE", "STDX", " STD", "CSFWN/REG"})
        EXPECT_EQ(BottomCutCode(none), 0) << none;
    // These sit in the gaps around the valid ranges. The last digit of a pair stops at 4, so 205
    // and 245 have no name although 204 and 244 do.
    for (int code : {0, 99, 105, 199, 205, 250, 245, 300, -1})
        EXPECT_EQ(BottomCutName(kBatchBox, code), "") << code;
}

TEST(BatchCodes, TopAndMiterNames)
{
    const char* boxTop[] = {"POINTS", "WINDER", "FLUSH", "NONE"};
    const char* miterTop[] = {"REG", "NONE", "WRAP", "CUT"};
    const char* miterBottom[] = {"STD", "BN", "NONE", "LONGCUT"};
    // The same number names different cuts depending on the cut type: top cut 0 is POINTS on a box
    // stringer and REG on a miter rise one, so a code means nothing without its cut type.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TopCutName(kBatchBox, i), boxTop[i]);
        EXPECT_EQ(TopCutName(kBatchMiterRise, i), miterTop[i]);
        EXPECT_EQ(BottomCutName(kBatchMiterRise, i), miterBottom[i]);
    }
    EXPECT_EQ(TopCutName(kBatchBox, 4), "");
    // Cut type 2 is neither box nor miter rise and has no names, even for a code both lists know.
    EXPECT_EQ(TopCutName(2, 0), "");
    EXPECT_EQ(BottomCutName(kBatchMiterRise, 4), "");
}

// ------------------------------------------------------------------------ parsing

TEST(BatchParse, TheTwentyFourFieldExample)
{
    const BatchRecord r = Parsed(kExample);
    EXPECT_EQ(r.job, "A1");
    // The "*" in the layout field stands for layout 1.
    EXPECT_EQ(r.layout, 1);
    EXPECT_EQ(r.route, "R");
    EXPECT_EQ(r.cutType, kBatchBox);
    EXPECT_EQ(r.boardLength, 12.0f);
    EXPECT_EQ(r.stringerType, 0);
    EXPECT_EQ(r.rise, 7.5f);
    EXPECT_EQ(r.run, 10.0f);
    EXPECT_EQ(r.steps, 14);
    EXPECT_EQ(r.topCut, 0);
    EXPECT_EQ(r.bottomCut, 100);
    EXPECT_EQ(r.topCutLength, 0.0f);
    EXPECT_EQ(r.bottomCutLength, 0.0f);
    // A missing stringer length gets a marker value, not 0 as the cut lengths do, so that reading
    // a file can tell which records still lack one. The table below shows the marker as 1e8f.
    EXPECT_EQ(r.stringerLength, kNoStringerLength);
    EXPECT_EQ(r.runFlag, kRunFlagRun);
    EXPECT_EQ(r.customer, "C");
    EXPECT_EQ(r.location, "X");
    EXPECT_EQ(r.additionalSpace, 0.0f);
    EXPECT_EQ(r.notes1, "N");
    EXPECT_EQ(r.notes2, "M");
}

// Holds one input line and the fields whose values depend on the parsing rules. The rows are
// filled by position, so reordering the members changes what the table means.
struct LineCase {
    const char* line;
    int layout;
    int cutType;
    int stringerType;
    int topCut;
    int bottomCut;
    float stringerLength;
    int runFlag;
    float additionalSpace;
};

TEST(BatchParse, TableOfLines)
{
    // In the second row the leading commas vanish, "lhs" counts as LH, and the 25th field is
    // ignored. In the fourth row the unknown stringer type XX falls back to 0, the code of a pair.
    // Layout 500 in the third row is the highest allowed.
    const LineCase cases[] = {
        // consecutive commas are one separator: 1 is the layout
        {"A1,,1,R,0,12,LH,7.5,10,14,FLUSH,STD,*,*,*,*,*,*,C,L,S,X,*,N,M", 1, 0, 1, 2, 101, 1e8f, 1, 0.0f},
        {",,A1,3,R,0,12,lhs,7.5,10,14,none,std/open,1,2.5,180.25,0,0,0,C,L,S,X,0.5,N,M,extra", 3, 0, 1, 3, 213, 180.25f,
         0, 0.5f},
        {"A1,500,R,1,16,RH,7,11,12,WRAP,bn,*,*,99.5,*,*,2,C,L,S,X,*,N,M", 500, 1, 2, 2, 1, 99.5f, 2, 0.0f},
        {"A1,2,R,1,16,XX,7,11,12,cut,LONGCUT,*,*,*,*,*,*,C,L,S,X,*,N,M", 2, 1, 0, 3, 3, 1e8f, 1, 0.0f},
        // names of the other cut type, or of no list, leave the code 0
        {"A1,2,R,0,16,RH,7,11,12,WRAP,BN,*,*,*,*,*,*,C,L,S,X,*,N,M", 2, 0, 2, 0, 0, 1e8f, 1, 0.0f},
        {"A1,2,R,2,16,RH,7,11,12,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M", 2, 2, 2, 0, 0, 1e8f, 1, 0.0f},
        // tabs are blanks, "[" starts a comment, a line feed ends the line
        {"A1,\t4,R,0,12,RH,7.5,10,14,NONE,NONE/NONE,*,*,*,*,*,*,C,L,S,X,*,N,M[note,1,2\r\n", 4, 0, 2, 3, 244, 1e8f, 1,
         0.0f},
        // numbers are read from their leading decimal part; "inf" and hex are not numbers
        {"A1,7x,R,0,12,RH,7.5in,10,14,NONE,OPEN,*,*,0x10,*,*,*,C,L,S,X,inf,N,M", 7, 0, 2, 3, 103, 0.0f, 1, 0.0f},
    };
    for (const LineCase& c : cases) {
        const BatchRecord r = Parsed(c.line);
        EXPECT_EQ(r.layout, c.layout) << c.line;
        EXPECT_EQ(r.cutType, c.cutType) << c.line;
        EXPECT_EQ(r.stringerType, c.stringerType) << c.line;
        EXPECT_EQ(r.topCut, c.topCut) << c.line;
        EXPECT_EQ(r.bottomCut, c.bottomCut) << c.line;
        EXPECT_EQ(r.stringerLength, c.stringerLength) << c.line;
        EXPECT_EQ(r.runFlag, c.runFlag) << c.line;
        EXPECT_EQ(r.additionalSpace, c.additionalSpace) << c.line;
    }
    // Rows are picked by index here, so a row inserted above them shifts these checks. Row 6 shows
    // that neither the comment nor the line end gets into the last field.
    EXPECT_EQ(Parsed(cases[6].line).notes2, "M");
    EXPECT_EQ(Parsed(cases[7].line).rise, 7.5f);
}

// A field's number is the one the C library reads from its leading decimal part, to the
// last bit: signs, bare points, exponents, and values beyond a float's or an int's range.
TEST(BatchParse, NumbersReadAsTheCLibraryReadsThem)
{
    const struct {
        const char* field;
        const char* number; // the leading part strtod reads
    } reals[] = {
        {"+7.5", "7.5"},        {"-0", "-0"},           {"7.", "7."},
        {".5", ".5"},           {"1e3", "1e3"},         {"1e+3x", "1e+3"},
        {"2e", "2"},            {"2e-", "2"},           {"0.1", "0.1"},
        {"1e400", "1e400"},     {"-1e400", "-1e400"},   {"1e-400", "1e-400"},
        {"3.4028236e38", "3.4028236e38"},               {"7.37499999999999999999", "7.37499999999999999999"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"1.00000005960464477539062500001", "1.00000005960464477539062500001"},
    };
    for (const auto& c : reals) {
        const std::string line = std::string("A1,1,R,0,12,RH,7.5,10,14,NONE,OPEN,*,*,") + c.field +
                                 ",*,*,*,C,L,S,X,*,N,M";
        const float expected = ToFloat(std::strtod(c.number, nullptr));
        const float read = Parsed(line).stringerLength;
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << c.field << " read as " << read;
    }
    const struct {
        const char* field;
        int layout; // 0: refused as outside the layouts
    } layouts[] = {{"+3", 3}, {"007", 7}, {"12.9", 12}, {"-0", 0}, {"99999999999", 0}, {"-99999999999", 0}};
    for (const auto& c : layouts) {
        const std::string line = std::string("A1,") + c.field + ",R,0,12,RH,7.5,10,14,NONE,OPEN,*,*,*,*,*,*,C,L,S,X,*,N,M";
        BatchRecord record;
        const JobLineParse parse = ParseJobLine(line, record);
        if (c.layout == 0)
            EXPECT_EQ(parse.result, JobLineResult::FormatError) << c.field;
        else
            EXPECT_EQ(record.layout, c.layout) << c.field;
    }
}

TEST(BatchParse, SkippedLines)
{
    for (const char* line : {"", "\r\n", "\n", "[only a comment,1,2", "Job,Layout,Route,Cut Type"}) {
        BatchRecord record;
        EXPECT_EQ(ParseJobLine(line, record).result, JobLineResult::Skip) << line;
    }
}

// A header names the columns: a first field that is the word Job alone, or on the first
// line a Layout field that is the word Layout. A job whose name begins with JOB is a job.
TEST(BatchParse, HeaderLinesAndJobsNamedJob)
{
    const std::string record = ",1,R,0,12,PAIR,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M";
    struct Case {
        std::string line;
        bool firstLine;
        JobLineResult result;
        bool header;
    } cases[] = {
        {"Job,Layout,Route,Cut Type", false, JobLineResult::Skip, true},
        {"  jOB \t,Layout", false, JobLineResult::Skip, true},
        {"JOB\r\n", false, JobLineResult::Skip, true},
        {"Job#,Layout,Route", true, JobLineResult::Skip, true},
        {"Name,,layout , Route", true, JobLineResult::Skip, true},
        {"Job#,Layout,Route", false, JobLineResult::FormatError, false},
        {"Jobs 1,2,3", false, JobLineResult::FormatError, false},
        {"JOB-1041" + record, true, JobLineResult::Filled, false},
        {"job7" + record, false, JobLineResult::Filled, false},
        {"JOB 12" + record, false, JobLineResult::Filled, false},
        {"[Job,Layout", true, JobLineResult::Skip, false},
    };
    for (const Case& c : cases) {
        BatchRecord r;
        const JobLineParse parse = ParseJobLine(c.line, r, c.firstLine);
        EXPECT_EQ(parse.result, c.result) << c.line;
        EXPECT_EQ(parse.header, c.header) << c.line;
    }
    EXPECT_EQ(Parsed("JOB-1041" + record).job, "JOB-1041");
}

// Files with and without a header, and files whose every job begins with JOB, keep
// every record; the header is kept for writing back.
TEST(BatchRead, HeadersAndJobsNamedJob)
{
    const std::string tail = ",R,0,12,PAIR,7.5,10,14,POINTS,CSFWN,*,*,30,*,*,1,C,L,S,X,*,N,M\r\n";
    const std::string header = "Job,Layout,Route,Cut Type,Board Length";
    const std::string jobs = "JOB-1041,1" + tail + "JOB-1042,1" + tail + "job-1043,2" + tail;
    struct Case {
        std::string text;
        std::string header;
        int records;
    } cases[] = {
        {header + "\r\n" + jobs, header, 3},
        {"\r\n[exported from the office]\r\nJob#,Layout,Route\r\n" + jobs, "Job#,Layout,Route", 3},
        {jobs, "", 3},
        {"A1,1" + tail + jobs, "", 4},
        // a second header (two files joined) is skipped and not kept twice
        {header + "\r\n" + jobs + "JOB,Layout\r\n" + jobs, header, 6},
    };
    TempDir dir;
    for (const Case& c : cases) {
        dir.write("job.csv", c.text);
        BatchStore store;
        EXPECT_EQ(ReadJobFile(dir / "job.csv", store).result, 1) << c.text;
        EXPECT_EQ(store.header, c.header) << c.text;
        EXPECT_EQ(store.recordCount(0) + store.recordCount(1), c.records) << c.text;
        EXPECT_EQ(store.layout(1).at(0).job, "job-1043");
    }
}

TEST(BatchParse, FormatErrors)
{
    std::vector<std::string> lines;
    // "*" where a value is needed: Cut Type, Stringer Type, Rise, Run, Steps, Top Cut, Bottom Cut
    for (int field : {3, 5, 6, 7, 8, 9, 10}) {
        std::vector<std::string> tokens;
        std::string rest = kExample;
        // Each pass takes the text before the first comma, then erases it together with the comma.
        // What is left after the last comma is the final field, added below the loop.
        for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
            tokens.push_back(rest.substr(0, comma));
        tokens.push_back(rest);
        // The value is "*x" rather than a bare "*": a leading star is enough to count as missing.
        // An unknown cut name without the star would be accepted with code 0.
        tokens[static_cast<std::size_t>(field)] = "*x";
        std::string line;
        for (const std::string& t : tokens)
            line += (line.empty() ? "" : ",") + t;
        lines.push_back(line);
    }
    // Layouts run from 1 to 500, so the next lines step just outside at both ends, then try a
    // negative number and one too big for 32 bits.
    lines.push_back("A1,0,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M");
    lines.push_back("A1,501,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M");
    lines.push_back("A1,-3,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M");
    lines.push_back("A1,99999999999,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M");
    lines.push_back("A1,1,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N"); // 23 fields
    lines.push_back("A1,1,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,[M"); // cut by the comment
    lines.push_back(std::string(kExample) + "," + std::string(255, 'x'));                 // too long
    // 247 characters as read, but longer than 254 once written back with "0.000" for "*"
    lines.push_back("A1,*,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*," + std::string(180, 'n') + ",M");
    lines.push_back(std::string(10 * 1024 * 1024, ','));
    for (const std::string& line : lines) {
        BatchRecord record;
        // A line that fails must leave the record as it was, whichever field is at fault, so a
        // caller never sees one half filled.
        record.job = "untouched";
        const JobLineParse parse = ParseJobLine(line, record);
        EXPECT_EQ(parse.result, JobLineResult::FormatError) << line.substr(0, 120);
        EXPECT_FALSE(parse.problem.empty());
        EXPECT_EQ(record.job, "untouched");
    }
    // 254 characters is still a line
    std::string longest = std::string(kExample) + ",";
    // The example and its comma are 66 characters, so 188 more reach the limit of 254.
    longest += std::string(kMaxJobLineLength - longest.size(), 'y');
    BatchRecord record;
    // The line end does not count towards the limit: with it this line has 256 characters and is
    // still read.
    EXPECT_EQ(ParseJobLine(longest + "\r\n", record).result, JobLineResult::Filled);
}

// ------------------------------------------------------------------------ reading files

TEST(BatchRead, ReadsLayoutsAndReportsMissingLengths)
{
    TempDir dir;
    dir.write("job.csv", "Job,Layout,Route\r\n"
                         "\r\n"
                         "A1,2,R,0,12,RH,7.5,10,14,NONE,OPEN,*,*,100,*,*,*,C,L,S,X,*,N,M\r\n"
                         "A2,2,R,1,12,RH,7.5,10,14,REG,STD,*,*,101,*,*,*,C,L,S,X,*,N,M\n"
                         "A3,5,R,2,12,RH,7.5,10,14,REG,STD,*,*,102,*,*,*,C,L,S,X,*,N,M");
    BatchStore store;
    JobFileResult read = ReadJobFile(dir / "job.csv", store);
    // Result 1 means that the records all have a length, 2 that some record lacks one, and 0 that
    // the read failed. The heading and the blank line add nothing, and the last record is read
    // without a line end.
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(store.layoutsInList(), 2);
    EXPECT_EQ(store.recordCount(1), 2);
    EXPECT_EQ(store.recordCount(4), 1);
    EXPECT_EQ(store.layout(1)[1].job, "A2");
    // An index outside the layouts counts as empty instead of failing. The valid ones are 0 to
    // 499.
    EXPECT_EQ(store.recordCount(-1), 0);
    EXPECT_EQ(store.recordCount(500), 0);

    dir.write("b.csv", std::string(kExample) + "\n");
    read = ReadJobFile(dir / "b.csv", store);
    EXPECT_EQ(read.result, 2);
    EXPECT_EQ(store.layoutsInList(), 1);
    // Reading into a store that was already used replaces its contents: layout 2 of the first file
    // is gone.
    EXPECT_EQ(store.recordCount(1), 0);

    // A missing file gives the same result as a bad one, but with an empty message, so the message
    // is what tells them apart.
    EXPECT_EQ(ReadJobFile(dir / "missing.csv", store).result, 0);
    EXPECT_EQ(ReadJobFile(dir / "missing.csv", store).message, "");
}

// What a layout says, record by record: its line as written back, the line it was read
// from, its cut names and its Run Flag.
std::vector<std::string> Described(const std::vector<BatchRecord>& records)
{
    std::vector<std::string> lines;
    for (const BatchRecord& r : records)
        lines.push_back(FormatJobLineWithLength(r, r.stringerLength) + "|" + r.sourceLine + "|" + r.topCutName + "|" +
                        r.bottomCutName + "|" + std::to_string(r.runFlag));
    return lines;
}

// A layout read from its kept lines (forEachRecord, record, runFlag) gives what the same
// layout gives once asked for as records, before and after a record is changed.
TEST(BatchRead, LayoutsKeptAsLinesReadAsTheirRecords)
{
    const std::string text = "Job,Layout\r\n"
                             "A1,2,R,0,12,RH,7.5,10,14,NONE,OPEN,*,*,100,*,*,*,C,L,S,X,*,N,M [a comment]\r\n"
                             "B1,1,R,1,12,LH,7.25,10.5,5,REG,STD,*,*,101,*,*,0,C,L,S,X,*,N,M\n"
                             "A2,2,R,0,12,PAIR,7.375,10.25,12,ODD,THING,*,2.5,102,*,*,2,C,L,S,X,0.5,N,M\r\n"
                             "Z9,2,R,2,12,RH,7.5,10,14,REG,STD,*,*,*,*,*,*,C,L,S,X,*,N,M\n"
                             "A3,7,R,0,12,PAIR,7.5,10,14,POINTS,std/open,*,*,103,*,*,1,C,L,S,X,*,N,M";
    BatchStore kept;
    BatchStore asked;
    ASSERT_EQ(ParseJobText(text, kept).result, 2); // the cut type 2 record has no length
    ASSERT_EQ(ParseJobText(text, asked).result, 2);
    for (int layout : {0, 1, 6})
        asked.layout(layout); // held as records from now on
    // What the lines say, read one by one, their cut names following their codes as the
    // list shows them.
    std::map<int, std::vector<BatchRecord>> expected;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        BatchRecord record;
        if (ParseJobLine(line, record).result != JobLineResult::Filled)
            continue;
        RefreshCutNames(record);
        expected[record.layout - 1].push_back(record);
    }
    ASSERT_EQ(expected.size(), 3u);
    auto viaLines = [](const BatchStore& store, int layout) {
        std::vector<BatchRecord> records;
        store.forEachRecord(layout, [&](const BatchRecord& r) { records.push_back(r); });
        for (int i = 0; i < store.recordCount(layout); ++i) {
            EXPECT_EQ(Described({store.record(layout, i)}), Described({records[static_cast<size_t>(i)]}));
            EXPECT_EQ(store.runFlag(layout, i), records[static_cast<size_t>(i)].runFlag);
        }
        return Described(records);
    };
    for (int layout : {0, 1, 6}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(kept.recordCount(layout), static_cast<int>(expected[layout].size()));
        EXPECT_EQ(viaLines(kept, layout), Described(expected[layout]));
        // A const store gives a copy of the records, read from the kept lines.
        const BatchStore& readOnly = kept;
        EXPECT_EQ(Described(readOnly.records(layout)), Described(expected[layout]));
        EXPECT_EQ(viaLines(asked, layout), Described(expected[layout]));
        EXPECT_EQ(Described(asked.layout(layout)), Described(expected[layout]));
    }
    EXPECT_EQ(kept.recordCount(1), 3);
    EXPECT_EQ(kept.layoutsInList(), 3);
    EXPECT_EQ(kept.record(1, 1).topCutName, "ODD");         // a name that matched nothing
    EXPECT_EQ(kept.record(6, 0).bottomCutName, "STD/OPEN");  // named from its code
    EXPECT_EQ(kept.record(1, 2).sourceLine.rfind("Z9,2,R,2,", 0), 0u);
    EXPECT_EQ(kept.record(1, 3).job, "*");                   // not there: an empty record
    EXPECT_EQ(kept.runFlag(1, 3), kRunFlagSkip);
    EXPECT_EQ(kept.runFlag(9, 0), kRunFlagSkip);

    // A change made through layout() stays, and the other readers see it.
    kept.layout(1)[0].runFlag = kRunFlagFinished;
    kept.layout(1)[0].steps = 9;
    EXPECT_EQ(kept.runFlag(1, 0), kRunFlagFinished);
    EXPECT_EQ(kept.record(1, 0).steps, 9);
    EXPECT_EQ(viaLines(kept, 1), Described(kept.layout(1)));
    // A record added to a layout kept as lines comes after its records.
    BatchRecord added = kept.record(6, 0);
    added.job = "A4";
    ASSERT_TRUE(kept.add(added));
    ASSERT_EQ(kept.recordCount(6), 2);
    EXPECT_EQ(kept.record(6, 0).job, "A3");
    EXPECT_EQ(kept.record(6, 1).job, "A4");
}

TEST(BatchRead, BadFilesNameTheLineAndKeepTheRecordsBefore)
{
    TempDir dir;
    const std::string good = std::string(kExample) + "\r\n";
    std::string full;
    for (int i = 0; i < kMaxLayoutRecords + 1; ++i)
        full += good;
    std::mt19937 random(7);
    std::string junk(4096, '\0');
    for (char& c : junk)
        c = static_cast<char>(random());
    struct BadFile {
        std::string content;
        int line;
        int recordsKept;
    };
    const BadFile files[] = {
        {good + "A1,501,R,0,12,pair,7.5,10,14,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M\r\n" + good, 2, 1},
        {full, kMaxLayoutRecords + 1, kMaxLayoutRecords},
        {good + good + std::string(10 * 1024 * 1024, 'z') + "\r\n", 3, 2},
        {good + "A1,1,R,0,12,pair,7.5,10,14,POINTS\0,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M\r\n", 2, 1},
        {good + junk, 2, 1},
    };
    for (const BadFile& file : files) {
        dir.write("bad.csv", file.content);
        BatchStore store;
        const JobFileResult read = ReadJobFile(dir / "bad.csv", store);
        EXPECT_EQ(read.result, 0);
        EXPECT_EQ(read.message, "Incorrect File Format.");
        EXPECT_EQ(read.detail.rfind(CFormat("Line %d:", file.line), 0), 0u) << read.detail;
        EXPECT_EQ(store.recordCount(0), file.recordsKept);
    }
}

// Random bytes, and good lines with a few bytes changed: the reading never crashes, and
// what it says agrees with what it kept. A refusal names a line of the file and keeps
// only the records before it; a read says 1 when every record kept has a length and 2
// when one lacks it; every record kept is one whose values may stand.
TEST(BatchRead, RandomBytesNeverCrash)
{
    TempDir dir;
    std::mt19937 random(11);
    const char alphabet[] = "0123456789,*.-\r\n[\tA/xPAIRSTD\0\xff";
    const std::string seeds[] = {std::string(kExample) + "\r\n",
                                 "A1,1,R,0,12,PAIR,7.5,10,14,POINTS,CSFWN,0,0,180.5,0,0,1,C,L,S,X,*,N,M\r\n",
                                 "B2,1,L,1,12,RH,7,11,8,CUT,BN,4.5,1.75,96,0.5,0.25,1,C,L,S,X,*,N,M\r\n"};
    int refusals = 0, withLengths = 0, lacking = 0;
    for (int round = 0; round < 400; ++round) {
        std::string content;
        if (round % 2 == 0) {
            content.resize(static_cast<std::size_t>(random() % 2000));
            for (char& c : content)
                c = alphabet[random() % (sizeof alphabet - 1)];
        } else {
            for (int line = 0; line < 1 + static_cast<int>(random() % 6); ++line)
                content += seeds[random() % std::size(seeds)];
            for (int change = 0; change < static_cast<int>(random() % 3); ++change)
                content[random() % content.size()] = alphabet[random() % (sizeof alphabet - 1)];
        }
        const std::string name = CFormat("round %d: \"%s\"", round, content.substr(0, 200).c_str());
        dir.write("r.csv", content);
        BatchStore store;
        const JobFileResult read = ReadJobFile(dir / "r.csv", store);
        int kept = 0, keptWithoutLength = 0;
        for (int layout = 0; layout < 500; ++layout)
            store.forEachRecord(layout, [&](const BatchRecord& r) {
                ++kept;
                keptWithoutLength += r.stringerLength == kNoStringerLength;
                EXPECT_EQ(RecordRangeProblem(r), "") << name;
            });
        const int lines = 1 + static_cast<int>(std::count(content.begin(), content.end(), '\n'));
        switch (read.result) {
        case 0: {
            ++refusals;
            EXPECT_EQ(read.message, "Incorrect File Format.") << name;
            int line = 0;
            ASSERT_EQ(std::sscanf(read.detail.c_str(), "Line %d:", &line), 1) << name << "\n" << read.detail;
            EXPECT_TRUE(line >= 1 && line <= lines) << name << "\n" << read.detail;
            EXPECT_LT(kept, line) << name; // only records of the lines before it
            break;
        }
        case 1:
            ++withLengths;
            EXPECT_EQ(read.message, "") << name;
            EXPECT_EQ(keptWithoutLength, 0) << name;
            break;
        case 2:
            ++lacking;
            EXPECT_EQ(read.message, "") << name;
            EXPECT_GT(keptWithoutLength, 0) << name;
            break;
        default:
            ADD_FAILURE() << name << ": the reading says " << read.result;
        }
    }
    // The rounds reach every outcome.
    EXPECT_GT(refusals, 0);
    EXPECT_GT(withLengths, 0);
    EXPECT_GT(lacking, 0);
}

// ------------------------------------------------------------------------ writing

TEST(BatchWrite, ExactLines)
{
    BatchRecord r = Parsed(kExample);
    // Numbers are written with three decimals and the given length takes the place of the record's
    // own. A missing cut length or allowance becomes 0.000, but a missing additional space stays
    // "*". Names come out in upper case, while free text such as the customer keeps its case.
    EXPECT_EQ(FormatJobLineWithLength(r, 180.5f),
              "A1,1,R,0,12.000,PAIR,7.500,10.000,14,POINTS,CSFWN,0.000,0.000,180.500,0.000,0.000,1,C,L,S,X,*,N,M\n");
    r = Parsed("J,3,Rt,1,16,lh,7.25,11,12,cut,longcut,10.5,*,1,0.25,0.125,0,Cu,Lo,Su,Lc,0.5,N1,N2");
    EXPECT_EQ(FormatJobLineWithLength(r, 99.0f),
              "J,3,Rt,1,16.000,LH,7.250,11.000,12,CUT,LONGCUT,10.500,0.000,99.000,0.250,0.125,0,Cu,Lo,Su,Lc,0.500,N1,N2\n");
    r = Parsed("J,3,Rt,0,16,rh,7.25,11,12,flush,winder/std,*,1.5,1,*,*,2,Cu,Lo,Su,Lc,*,N1,N2");
    EXPECT_EQ(FormatJobLineWithLength(r, 1.0f),
              "J,3,Rt,0,16.000,RH,7.250,11.000,12,FLUSH,WINDER/STD,0.000,1.500,1.000,0.000,0.000,2,Cu,Lo,Su,Lc,*,N1,N2\n");
    // a name that matched nothing is written back as it was read, so no field goes missing
    r = Parsed("J,3,Rt,0,16,rh,7.25,11,12,flush,REGULAR,*,1.5,1,*,*,2,Cu,Lo,Su,Lc,*,N1,N2");
    EXPECT_EQ(r.bottomCut, 0);
    const std::string line = FormatJobLineWithLength(r, 1.0f);
    EXPECT_NE(line.find(",FLUSH,REGULAR,"), std::string::npos) << line;
    // a name the record read that is a real name follows the code when it changes
    r = Parsed("J,3,Rt,0,16,rh,7.25,11,12,flush,STD,*,1.5,1,*,*,2,Cu,Lo,Su,Lc,*,N1,N2");
    r.topCut = 0;
    EXPECT_NE(FormatJobLineWithLength(r, 1.0f).find(",POINTS,STD,"), std::string::npos);
    // Without name lists there is nothing to write for this cut type. Saving such a record relies
    // on the source line it was read from instead.
    r.cutType = 2;
    EXPECT_EQ(FormatJobLineWithLength(r, 1.0f), "");
}

TEST(BatchWrite, SaveRoundTripComputesLengthsAndKeepsOtherCutTypes)
{
    TempDir dir;
    PageSession session;
    FillBatchShop(session, dir.path());
    const std::string unknown = "Z9,3,R,2,12,RH,7.5,10,14,ODD,THING,*,*,*,*,*,*,C,L,S,X,*,N,M";
    dir.write("job.csv", "Job,Layout\r\n"
                         "A1,1,R,0,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,0.5,N,M\r\n"
                         "A2,3,R,1,12,LH,7.25,10.5,5,REG,STD,*,*,*,*,*,0,C,L,S,X,*,N,M\r\n" +
                             unknown + "\r\n");
    BatchStore store;
    ASSERT_EQ(ReadJobFile(dir / "job.csv", store).result, 2);
    store.layout(0)[0].runFlag = kRunFlagFinished;
    ASSERT_TRUE(SaveJobFile(session, store));

    const std::string saved = dir.read("job.csv");
    EXPECT_NE(saved.find(unknown + "\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.rfind("Job,Layout\r\nA1,1,R,0,", 0), 0u) << saved; // the header stays first

    BatchStore again;
    ASSERT_EQ(ReadJobFile(dir / "job.csv", again).result, 2) << saved; // the cut type 2 record has none
    ASSERT_EQ(again.recordCount(0), 1);
    ASSERT_EQ(again.recordCount(2), 2); // layout 3 after a gap is kept
    const BatchRecord& box = again.layout(0)[0];
    EXPECT_EQ(box.runFlag, kRunFlagFinished);
    EXPECT_EQ(box.additionalSpace, 0.5f);
    EXPECT_EQ(box.bottomCut, 101);

    // the length is the one the generators give for the record
    LoadRecordIntoPage(session, box);
    const BoxOutlineProgram outline = GenerateBoxOutline(session, session.pages.box, {});
    const float boxLength = GenerateBoxCutoffs(session, session.pages.box, outline.cut, {}).length;
    EXPECT_GT(boxLength, 0.0f);
    EXPECT_EQ(box.stringerLength, std::stof(CFormat("%.3f", static_cast<double>(boxLength))));
    const BatchRecord& miter = again.layout(2)[0];
    LoadRecordIntoPage(session, miter);
    GenerateMiterRiseStringer(session, session.pages.miterRise, {.toolChange = true, .finish = true});
    EXPECT_GT(session.writer.maxY, 0.0f);
    EXPECT_EQ(miter.stringerLength, std::stof(CFormat("%.3f", static_cast<double>(session.writer.maxY))));
    EXPECT_EQ(again.layout(2)[1].sourceLine, unknown);

    // a second save writes the same file
    ASSERT_TRUE(SaveJobFile(session, again));
    EXPECT_EQ(dir.read("job.csv"), saved);

    // a job file that is gone is not written again
    BatchStore gone;
    gone.path = dir / "gone.csv";
    EXPECT_FALSE(SaveJobFile(session, gone));
    EXPECT_FALSE(fs::exists(dir / "gone.csv"));
}

TEST(BatchWrite, LengthsFile)
{
    EXPECT_EQ(LengthsFilePath("/home/shop/v1.2/a.csv"), fs::path("/home/shop/v1.2/a_Lengths.csv"));
    EXPECT_EQ(LengthsFilePath("jobs/a.b.csv"), fs::path("jobs/a.b_Lengths.csv"));
    EXPECT_EQ(LengthsFilePath("/a.b/jobs"), fs::path());
    EXPECT_EQ(LengthsFilePath("/a/jobs."), fs::path());

    TempDir dir;
    PageSession session;
    FillBatchShop(session, dir.path());
    dir.write("v1.2.csv", "A1,1,R,0,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n"
                          "A2,1,R,3,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n"
                          "A3,1,R,*,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n");
    const LengthsFileResult result = WriteLengthsFile(session, dir / "v1.2.csv");
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.path, dir / "v1.2_Lengths.csv");
    EXPECT_EQ(result.message, CFormat("Created %s.", (dir / "v1.2_Lengths.csv").string().c_str()));
    EXPECT_EQ(result.formatError.rfind("Incorrect File Format.\nLine 3:", 0), 0u) << result.formatError;
    BatchStore store;
    // The cut type 3 record is copied as it stood (without a length: the read says 2);
    // the bad line ends the copy.
    EXPECT_EQ(ReadJobFile(dir / "v1.2_Lengths.csv", store).result, 2);
    EXPECT_EQ(store.recordCount(0), 2);
    EXPECT_NE(dir.read("v1.2_Lengths.csv").find("\r\nA2,1,R,3,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("v1.2_Lengths.csv").find("A3,"), std::string::npos);
    EXPECT_EQ(dir.read("v1.2_Lengths.csv").rfind("A1,1,R,0,", 0), 0u); // no header when the job file had none

    // The job file's header starts the lengths file; records named JOB... are all there.
    dir.write("h.csv", "job , Layout,Route\r\n"
                       "JOB-1041,1,R,0,12,PAIR,7.5,10,6,POINTS,STD,*,*,*,*,*,1,C,L,S,X,*,N,M\r\n"
                       "JOB-1042,1,R,1,12,LH,7.25,10.5,5,REG,STD,*,*,*,*,*,0,C,L,S,X,*,N,M\r\n");
    ASSERT_TRUE(WriteLengthsFile(session, dir / "h.csv").written);
    const std::string lengths = dir.read("h_Lengths.csv");
    EXPECT_EQ(lengths.rfind("job , Layout,Route\r\nJOB-1041,1,R,0,", 0), 0u) << lengths;
    EXPECT_NE(lengths.find("\r\nJOB-1042,1,R,1,"), std::string::npos) << lengths;
    EXPECT_EQ(ReadJobFile(dir / "h_Lengths.csv", store).result, 1);
    EXPECT_EQ(store.recordCount(0), 2);

    EXPECT_EQ(WriteLengthsFile(session, dir / "none.csv").message,
              "Can't open input file.\n" + (dir / "none.csv").string() + ": No such file or directory");
    EXPECT_EQ(WriteLengthsFile(session, dir / "nodot").message, "Can't open input file.");
}

// ------------------------------------------------------------------------ pages

TEST(BatchLoad, RecordsIntoThePagesJobs)
{
    TempDir dir;
    PageSession session;
    FillBatchShop(session, dir.path());
    // A single cut X is 100 + i(X), a two-part cut X/Y 200 + 10 i(X) + i(Y), the parts
    // counted CSFWN 0, STD 1, WINDER 2, OPEN 3, NONE 4; the page's list holds REG 0,
    // CSFWN 1, STD 2, WINDER 3, OPEN 4, NONE 5, and a two-part cut selects its first part.
    struct BottomCase {
        const char* name;
        int selection;
        int code;
    };
    for (const BottomCase c : {BottomCase{"CSFWN", 1, 100}, {"NONE", 5, 104}, {"OPEN", 4, 103}, {"STD/OPEN", 2, 213},
                               {"NONE/CSFWN", 5, 240}, {"WINDER/STD", 3, 221}, {"BOGUS", 0, 0}}) {
        BatchRecord r = Parsed(CFormat("A,2,R,0,12,LH,7.25,10.5,9,FLUSH,%s,3,1.75,*,0.5,0.25,1,C,L,S,X,2,N,M", c.name));
        LoadRecordIntoPage(session, r);
        const StairJob& job = session.pages.box;
        EXPECT_EQ(job.bottomCut, c.selection) << c.name;
        EXPECT_EQ(job.bottomCode, c.code) << c.name;
        EXPECT_EQ(job.stringerType, 1);
        EXPECT_EQ(job.rises, 9);
        EXPECT_EQ(job.riseHeight, 7.25f);
        EXPECT_EQ(job.run, 10.5f);
        EXPECT_EQ(job.topCut, 2);
        EXPECT_EQ(job.offsetAmount, 1.75f);
        EXPECT_EQ(job.topAllowance, 0.5f);
        EXPECT_EQ(job.bottomAllowance, 0.25f);
        EXPECT_EQ(job.additionalSpace, 2.0f);
    }
    const StairJob boxBefore = session.pages.box;
    BatchRecord m = Parsed("A,2,R,1,12,RH,7,11,8,CUT,BN,4.5,1.75,*,0.5,0.25,1,C,L,S,X,*,N,M");
    LoadRecordIntoPage(session, m);
    const StairJob& job = session.pages.miterRise;
    EXPECT_EQ(job.stringerType, 2);
    EXPECT_EQ(job.stringersPerProgram, 1);
    EXPECT_EQ(job.topCut, 3);
    EXPECT_EQ(job.bottomCut, 1);
    EXPECT_EQ(job.rises, 8);
    EXPECT_EQ(session.stringer.topCutWidth, 4.5f);
    EXPECT_EQ(session.pages.box.bottomCode, boxBefore.bottomCode); // the box job is left alone
}

} // namespace
} // namespace torvelix
