/*
 * Plays small machine programs through the check and compares findings, figures and report texts
 * with values worked out by hand. A line is first read into a kind and its words; the check then
 * follows tool, spindle, offsets, feed rate and head positions down the program, measured against
 * a shop that gives the table, tools, known commands and rates. Findings carry a line number
 * counted from 1, so the helper programs keep a header of fixed length. The last test runs the
 * stored golden programs against shops made from their own settings.
 */
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "check/ProgramCheck.h"
#include "check/ProgramLine.h"
#include "settings/SettingsLifecycle.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A table 60 wide and 192 long, the tools of the example shop, and three shop commands.
CheckShop SmallShop()
{
    // Built by hand, so the expected messages and times do not depend on settings files. The
    // commands listed here are accepted as whole lines; without the list, M65 P1 would be an
    // unknown word.
    CheckShop shop;
    shop.minX = 0.0;
    shop.minY = 0.0;
    shop.maxX = 60.0;
    shop.maxY = 192.0;
    shop.tools = {1, 2, 4, 2, 1, 3, 2};
    shop.commands = {"M7", "M9", "M65 P1"};
    shop.rapidRate = 600.0;
    shop.toolChangeTime = 15.0;
    return shop;
}

// An open stringer program of the Z head: header (lines 1-8), the body, the end.
std::string Program(const std::string& body, const std::string& end = "M5\nG53ZW\nG92\nG0 X0.000 U60.500\n")
{
    return "[Open Stringer]\n"       // 1
           "G92.1 X10.000 Y2.000 Z0.000 W0.000 U0.000\n" // 2
           "G90\n"                   // 3
           "G53ZW\n"                 // 4
           "G54\n"                   // 5
           "G53 U75.000\n"           // 6
           "T11\n"                   // 7
           "F250\n"                  // 8
           + body + end;
}

TEST(ProgramLine, ReadsEveryFormTheWriterWrites)
{
    // Trailing blanks, a carriage return and words written without a gap are accepted, as in
    // U60.500Y180.000. A word given twice, a letter without a number, a number with two points and
    // a bracket left open make the whole line Unknown instead of being read in part.
    struct Case {
        const char* text;
        LineKind kind;
    } cases[] = {
        {"", LineKind::Blank},
        {"[Box Stringer - Single Step Mode]", LineKind::Comment},
        {"G0 X-0.500 U0.500 Y8.114 ", LineKind::Rapid},
        {"G1 Z0.500 W0.500 F80 ", LineKind::Feed},
        {"G0 X0.000 U60.500Y180.000\r", LineKind::Rapid},
        {"G53ZW", LineKind::Machine},
        {"G53 ZW", LineKind::Machine},
        {"G53 X-15.000", LineKind::Machine},
        {"G54", LineKind::WorkSystem},
        {"G56", LineKind::WorkSystem},
        {"G92", LineKind::ClearOffsets},
        {"G92.1 X46.750 Y2.000 Z0.000 W0.000 U0.000", LineKind::SetOffsets},
        {"G92.1 X2.750", LineKind::SetOffsets},
        {"M3.2", LineKind::SpindleW},
        {"M65.1", LineKind::DrillZ},
        {"M66", LineKind::DrillEnd},
        {"G4", LineKind::Dwell},
        {"T21", LineKind::Tool},
        {"F120", LineKind::FeedRate},
        {" [left vac off]", LineKind::Comment},
        {"M65 P1 [left vac off]", LineKind::Unknown}, // the shop's own command
        {"G1 X1.000 X2.000", LineKind::Unknown},
        {"G53 X", LineKind::Unknown},
        {"G1 X1.2.3", LineKind::Unknown},
        {"[Step", LineKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadProgramLine(c.text).kind, c.kind) << c.text;
    // A number that is not finite still leaves the line a Feed, so the check can name the bad
    // number on its line instead of calling the word unknown.
    const ProgramLine line = ReadProgramLine("G1 X-nan Y1.000");
    // Stops the test here if the kind is wrong, because the next line follows the pointer that
    // word returns.
    ASSERT_EQ(line.kind, LineKind::Feed);
    EXPECT_TRUE(std::isnan(line.word('X')->value));
    EXPECT_EQ(ReadProgramLine("G1 X1 Q3").badWord, "Q3");
    // Numbers as the C library reads them, short or long.
    struct Number {
        const char* text;
        double value;
    } numbers[] = {{"G1 X-1.250", -1.25}, {"G1 X.5", 0.5}, {"G1 X+3", 3.0}, {"G1 X0.1", 0.1},
                   {"G1 X123456.789", 123456.789}, {"G1 X12345678901234567.5", 12345678901234567.5},
                   {"G1 X0.0000000000000000123", 0.0000000000000000123}};
    // Compared exactly, without a tolerance, so a reader that is off in the last bit fails.
    for (const Number& n : numbers)
        EXPECT_EQ(ReadProgramLine(n.text).word('X')->value, n.value) << n.text;
}

// One small program for every finding the check makes, and the line it names.
TEST(ProgramCheck, EachFaultGivesOneFindingOnItsLine)
{
    const std::string unloaded = "[Open Stringer]\nG92.1 X10.000 Y2.000\nM3\nF250\nG1 X1.000 Y1.000 \n"
                                 "M5\nG92\nG0 X0.000 U60.500\n";
    struct Case {
        const char* name;
        std::string program;
        CheckSeverity severity;
        int line;
        // None where the fault lies in the text or in the program as a whole and not in what one
        // head does, such as an unknown word or a missing end move.
        CheckHead head;
        // Compared in full, numbers included. The literal with the plus-minus sign is split before
        // 10,000 because a hex escape would take the digits after it as its own.
        const char* message;
    } cases[] = {
        {"no tool", unloaded, CheckSeverity::Error, 5, CheckHead::Z, "The Z head feeds with no tool loaded."},
        {"spindle stopped", Program("G0 X1.000 Y1.000 \nG1 Z0.500 \n"), CheckSeverity::Error, 10, CheckHead::Z,
         "The Z head feeds with its spindle stopped."},
        {"another tool", Program("T12\nM3.1\nG1 X1.000 Y1.000 \n"), CheckSeverity::Error, 11, CheckHead::Z,
         "The Z head holds tool 2, but the open stringer cuts with tool 1."},
        {"off the table in X", Program("M3.1\nG1 X1.000 Y1.000 \nG1 X50.500 Y1.000 \n"), CheckSeverity::Error, 11,
         CheckHead::Z, "The Z head leaves the table: X 60.500 on the table, which runs from 0.000 to 60.000."},
        {"off the table in Y", Program("M3.1\nG0 X1.000 Y190.002 \n"), CheckSeverity::Error, 10, CheckHead::Z,
         "The Z head leaves the table: Y 192.002 on the table, which runs from 0.000 to 192.000."},
        {"W head off the table", Program("G0 U-0.002 Y1.000 \n"), CheckSeverity::Error, 9, CheckHead::W,
         "The W head leaves the table: U -0.002 on the table, which runs from 0.000 to 60.000."},
        {"not finite", Program("M3.1\nG1 X-nan Y1.000 \n"), CheckSeverity::Error, 10, CheckHead::None,
         "The number X-nan is not a number the machine can go to."},
        {"beyond 10000", Program("M3.1\nG1 X1.000 Y1199989.500 \n"), CheckSeverity::Error, 10, CheckHead::None,
         "The number Y1199989.500 is beyond the \xC2\xB1" "10,000 any program of this shop reaches."},
        {"machine move not finite", Program("G53 Xinf\n"), CheckSeverity::Error, 9, CheckHead::None,
         "The number Xinf is not a number the machine can go to."},
        {"unknown word", Program("M3.1\nG1 X1.000 Y1.000 Q3\n"), CheckSeverity::Error, 10, CheckHead::None,
         "Unknown word Q3: the check does not guess what it does."},
        {"unknown command", Program("M8\n"), CheckSeverity::Error, 9, CheckHead::None,
         "Unknown word M8: the check does not guess what it does."},
        {"unknown line", Program("hello\n"), CheckSeverity::Error, 9, CheckHead::None,
         "Unknown word hello: the check does not guess what it does."},
        {"tool word out of reach", Program("T31\n"), CheckSeverity::Error, 9, CheckHead::None,
         "Unknown word T31: tool words run from T0 to T29."},
        {"feed before any F",
         "[Open Stringer]\nG92.1 X10.000 Y2.000\nT11\nM3.1\nG1 Z0.500 \nM5\nG92\nG0 X0.000 U60.500\n",
         CheckSeverity::Warning, 5, CheckHead::None,
         "A feed move before any feed rate: the controller cuts it at the last feed rate it had."},
        {"spindle left running", Program("M3.1\nG1 X1.000 Y1.000 \n", "G92\nG0 X0.000 U60.500\n\n"),
         CheckSeverity::Warning, 12, CheckHead::Z, "The program ends with the Z head's spindle running."},
        {"no end move", Program("M3.1\nG1 X1.000 Y1.000 \n", "M5\nG53ZW\n"), CheckSeverity::Warning, 12,
         CheckHead::None, "The program ends without its end move: the heads stay where the last cut left them."},
    };
    const CheckShop shop = SmallShop();
    for (const Case& c : cases) {
        const CheckResult result = CheckProgram(c.program, shop);
        // Exactly one, so a fault must not bring others with it: a number beyond the limit is
        // reported once and not again as a move off the table. The call to front below also needs
        // the finding to exist.
        ASSERT_EQ(result.findings.size(), 1u) << c.name << "\n" << FormatFindings(result, 20);
        const CheckFinding& f = result.findings.front();
        EXPECT_EQ(f.severity, c.severity) << c.name;
        EXPECT_EQ(f.line, c.line) << c.name;
        EXPECT_EQ(f.head, c.head) << c.name;
        EXPECT_EQ(f.message, c.message) << c.name;
        // Warnings are listed among the findings but do not count as errors.
        EXPECT_EQ(result.errors, c.severity == CheckSeverity::Error ? 1 : 0) << c.name;
    }
}

// Each edge of the table (X or U from 0 to 60, Y from 0 to 192), for each head: a head
// may go to the edge and stand up to 0.001 beyond it (a program's three-decimal rounding);
// 0.002 beyond it leaves the table. The work offsets are 0, so the table position is the
// number on the line.
TEST(ProgramCheck, TableEdgesHoldUpToTheProgramsRounding)
{
    struct Edge {
        const char* name;
        char head;     // 'Z' moves X, 'W' moves U
        char axis;     // the word that reaches the edge: X/U across, Y along
        double edge;   // where the table ends
        double beyond; // +1 beyond the upper edge, -1 beyond the lower
        // The limits as the message words them, which belong to the axis and not to the head.
        const char* range;
    } edges[] = {
        {"Z head, low X", 'Z', 'X', 0.0, -1.0, "0.000 to 60.000"},
        {"Z head, high X", 'Z', 'X', 60.0, +1.0, "0.000 to 60.000"},
        {"Z head, low Y", 'Z', 'Y', 0.0, -1.0, "0.000 to 192.000"},
        {"Z head, high Y", 'Z', 'Y', 192.0, +1.0, "0.000 to 192.000"},
        {"W head, low U", 'W', 'U', 0.0, -1.0, "0.000 to 60.000"},
        {"W head, high U", 'W', 'U', 60.0, +1.0, "0.000 to 60.000"},
        {"W head, low Y", 'W', 'Y', 0.0, -1.0, "0.000 to 192.000"},
        {"W head, high Y", 'W', 'Y', 192.0, +1.0, "0.000 to 192.000"},
    };
    struct Step {
        // Measured outwards from the edge, so the same steps serve lower and upper edges.
        double past; // how far beyond the edge, negative: inside
        bool leaves;
    } steps[] = {{-0.0005, false}, {0.0, false}, {0.0005, false}, {0.001, false}, {0.002, true}};
    const CheckShop shop = SmallShop();
    for (const Edge& e : edges) {
        for (const Step& s : steps) {
            // At the upper X edge a step of 0.002 gives 60 + 0.002 = 60.002; at the lower edge it
            // gives 0 - 0.002 = -0.002. A negative step lands inside in both cases.
            const double at = e.edge + e.beyond * s.past;
            const char* across = e.head == 'Z' ? "X" : "U";
            // Four decimals, because three would round the half-thousandth steps away. The other
            // axis stays well inside the table, at 30 of 60 or 96 of 192, so one edge at a time is
            // tested. A rapid is used because the program never starts a spindle, and a feed would
            // then be a finding of its own.
            const std::string move = e.axis == 'Y' ? CFormat("G0 %s30.000 Y%.4f \n", across, at)
                                                   : CFormat("G0 %s%.4f Y96.000 \n", across, at);
            const std::string program = "[Open Stringer]\n"
                                        "G92.1 X0.000 Y0.000 Z0.000 W0.000 U0.000\n" // 2
                                        "G90\nG53ZW\nG54\nT11\nF250\n"               // 3-7
                                        + move                                         // 8
                                        + "M5\nG53ZW\nG92\nG0 X0.000 U60.500\n";
            const std::string name = CFormat("%s, %+.4f beyond: %s", e.name, s.past, move.c_str());
            const CheckResult result = CheckProgram(program, shop);
            if (!s.leaves) {
                // Comparing the formatted text with an empty string, and not just a count, prints
                // the unexpected findings when it fails.
                EXPECT_EQ(FormatFindings(result, 20), "") << name;
                // Nothing more to compare for a position that is allowed; the checks below need a
                // finding.
                continue;
            }
            ASSERT_EQ(result.findings.size(), 1u) << name << FormatFindings(result, 20);
            const CheckFinding& f = result.findings.front();
            EXPECT_EQ(f.line, 8) << name;
            EXPECT_EQ(f.head, e.head == 'Z' ? CheckHead::Z : CheckHead::W) << name;
            // The message gives three decimals although the program line has four, so 60.0020 is
            // reported as 60.002.
            const std::string where = CFormat("%c %.3f", e.axis, at);
            EXPECT_EQ(f.message, CFormat("The %c head leaves the table: %s on the table, which runs from %s.", e.head,
                                         where.c_str(), e.range))
                << name;
        }
    }
}

// Gathers things that look like faults and must pass: G53 U75.000 and the closing U60.500 after
// G92 lie beyond the 60 inch table but are parking moves, and the drill feeds while the spindle is
// stopped because M65.1 has brought the drill into use.
TEST(ProgramCheck, CleanProgramsOfTheShopHaveNoFinding)
{
    // Shop commands anywhere, parking off the table, a drill cycle with the spindle
    // stopped, both heads cutting mirror images.
    const std::string program = "[Box Stringer - Single Step Mode]\n"
                                "G92.1 X46.750 Y2.000 Z0.000 W0.000 U14.000\n"
                                "M65 P1 [left vac off]\n"
                                "G90\nM7\nG53ZW\nG54\n"
                                "M5\nG53ZW\nT1\nG53ZW\nF250\n"
                                "[Drills]\nG53ZW\nG53 U75.000\nG55\nM5\n"
                                "G0 X10.275 Y30.663 \nM65.1\nG0 Z1.550 \nG1 Z0.750 \nG1 Z1.550 \nG0 Z2.000 \nM66\n"
                                "G53ZW\nG54\nM66\n"
                                "[Step]\nG0 X-0.500 U0.500 Y5.000 \nM3\nG1 Z1.000 W1.000 \n"
                                "G1 X-10.000 U10.000 Y12.000 \nG0 Z2.000 W2.000 \n"
                                "M5\nG53ZW\nT2\nM3\n[Bottom Cutoff]\nG1 Z0.000 W0.000 \nG1 X-11.000 U11.000 Y1.000 \n"
                                "M5\nG53ZW\nM9\nG92\nG0 X-15.000 U60.500Y180.000\n";
    const CheckResult result = CheckProgram(program, SmallShop());
    EXPECT_EQ(FormatFindings(result, 20), "");
    // One M65.1 cycle makes one hole, counted for the first head alone.
    EXPECT_EQ(result.figures.heads[0].holes, 1);
    EXPECT_EQ(result.figures.heads[1].holes, 0);
    // The two feeds that lower Z and W together, to 1.000 and then to 0.000, count once for each
    // head. The drill's own feed down to 0.750 is a hole and not a plunge.
    EXPECT_EQ(result.figures.heads[0].plunges, 2);
    EXPECT_EQ(result.figures.heads[1].plunges, 2);
    // T1 and T2, one change each.
    EXPECT_EQ(result.figures.toolChanges, 2);
    EXPECT_EQ(result.figures.heads[0].toolChanges, 2);
    // The highest point is the drilled hole, Y30.663 plus the offset of 2, and not the cut at
    // Y12.000.
    EXPECT_DOUBLE_EQ(result.figures.maxTableY, 32.663);
}

// The estimate by hand for a small program (rapid rate 600 in/min, 15 s a tool change):
//   rapids: (0,0)->(3,4) 5 in, then up 2 in: 7 in / 600 in/min = 0.7 s
//   feeds at F60: down 1 in, then (3,4)->(3,16) 12 in: 13 in / 60 in/min = 13 s
//   feeds at F120: (3,16)->(12,28) 15 in: 7.5 s
//   one tool change: 15 s; G4 P2.5: 2.5 s
//   total 0.7 + 13 + 7.5 + 15 + 2.5 = 38.7 s
TEST(ProgramCheck, RunTimeMatchesAHandComputation)
{
    // The first G0 only gives the heads a known position; its length is not counted, which is why
    // the rapids add up to 7 inches. F120 stands on the same line as its move and already applies
    // to that move.
    const std::string program = "[Open Stringer]\nG92.1 X10.000 Y10.000 Z0.000 W0.000 U0.000\n"
                                "T11\nM3.1\n"
                                "G0 X0.000 Y0.000 Z1.000 \n"
                                "G0 X3.000 Y4.000 \nG0 Z3.000 \n"
                                "F60\nG1 Z2.000 \nG1 X3.000 Y16.000 \n"
                                "G1 X12.000 Y28.000 F120 \n"
                                "G4 P2.5\n"
                                "M5\nG92\n";
    CheckShop shop = SmallShop();
    const CheckResult result = CheckProgram(program, shop);
    const CheckFigures& f = result.figures;
    EXPECT_NEAR(f.heads[0].rapidLength, 7.0, 1e-9);
    // 1 down, 12 along Y and 15 on the slant (9 across, 12 along) make 28; the plunge is part of
    // the cut length.
    EXPECT_NEAR(f.heads[0].cutLength, 28.0, 1e-9);
    EXPECT_NEAR(f.runSeconds, 38.7, 1e-9);
    EXPECT_EQ(f.heads[0].plunges, 1);
    // The last cut ends at Y28.000, and the Y offset here is 10.
    EXPECT_DOUBLE_EQ(f.maxTableY, 38.0);
    // Rounded to the nearest second, while the figure itself keeps the fraction.
    EXPECT_EQ(FormatRunTime(f.runSeconds), "39 s");
    // Twice the rapid rate halves the rapids' time only.
    shop.rapidRate = 1200.0;
    // 7 inches at 1200 a minute take 0.35 s instead of 0.7 s, so the total drops from 38.7 to
    // 38.35.
    EXPECT_NEAR(CheckProgram(program, shop).figures.runSeconds, 38.35, 1e-9);
}

TEST(ProgramCheck, ReportsReadAsTheOperatorExpects)
{
    // 754.4 s is 12 min and 34.4 s. From an hour on the seconds are left out and the minutes get
    // two digits: 3900 s is 65 min, shown as 1 h 05 min.
    EXPECT_EQ(FormatRunTime(754.4), "12 min 34 s");
    EXPECT_EQ(FormatRunTime(3900.0), "1 h 05 min");
    const CheckShop shop = SmallShop();
    const CheckResult clean = CheckProgram(Program("M3.1\nG1 X1.000 Y1.000 \n"), shop);
    // Only the start of the line is fixed, so the figures after the dash may change without
    // breaking this test.
    EXPECT_EQ(CheckStatusLine(clean).rfind("Check: OK \xE2\x80\x94 ", 0), 0u) << CheckStatusLine(clean);
    EXPECT_NE(CheckStatusLine(clean).find(", 1 tool change"), std::string::npos);

    std::string body = "M3.1\n";
    for (int i = 0; i < 12; ++i)
        body += "G1 X70.000 Y1.000 \n";
    const CheckResult bad = CheckProgram(Program(body), shop);
    EXPECT_EQ(bad.errors, 12);
    EXPECT_EQ(CheckStatusLine(bad), "Check: 12 errors \xE2\x80\x94 line 10, Z head: The Z head leaves the table: X "
                                    "80.000 on the table, which runs from 0.000 to 60.000. (G1 X70.000 Y1.000 )");
    const std::string question = CheckRunQuestion(bad);
    EXPECT_NE(question.find("line 19, Z head"), std::string::npos);
    EXPECT_EQ(question.find("line 20, Z head"), std::string::npos) << "ten errors, not more";
    EXPECT_NE(question.find("... and 2 more\n"), std::string::npos);
    EXPECT_NE(question.find("Write the program anyway?"), std::string::npos);
    // The finding also keeps the move, with its end in table coordinates: X70 and Y1 with offsets
    // of 10 and 2 are 80 and 3.
    ASSERT_TRUE(bad.firstError()->move.present);
    EXPECT_DOUBLE_EQ(bad.firstError()->move.toX, 80.0);
    EXPECT_DOUBLE_EQ(bad.firstError()->move.toY, 3.0);

    // The quotes in the file name show that text is escaped before it goes into the JSON.
    const std::string json = CheckJson(bad, "a \"b\".tap");
    EXPECT_NE(json.find("\"file\": \"a \\\"b\\\".tap\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\": 12"), std::string::npos);
    EXPECT_NE(json.find("{\"severity\": \"error\", \"line\": 10, \"head\": \"Z\""), std::string::npos);
}

// Every golden program of the test suite plays clean on its own shop.
TEST(ProgramCheck, EveryGoldenProgramChecksWithoutError)
{
    // Counts the cases that ran: if the folders were missing or empty, the loops would do nothing
    // and the test would pass without checking a program.
    int programs = 0;
    for (const char* kind : {"open", "box", "miterrise", "openrise", "batch"}) {
        for (const fs::path& dir : test::GoldenCases(kind)) {
            PageSession session;
            // Each case folder holds its own settings, and the shop is made from them. Defaults
            // could give another table or other tools, so a failed read stops the test.
            ASSERT_TRUE(ReadSettings(session, dir).ok) << dir;
            const CheckShop shop = MakeCheckShop(session.setup, session.stringer, 600.0, 15.0);
            const CheckResult result = CheckProgram(TempDir::ReadWhole(dir / "expected.tap"), shop);
            // Only errors fail a golden program; a warning would pass here.
            EXPECT_EQ(result.errors, 0) << dir << "\n" << FormatFindings(result, 10);
            EXPECT_GT(result.figures.runSeconds, 0.0) << dir;
            ++programs;
        }
    }
    EXPECT_GT(programs, 0);
}

} // namespace
} // namespace torvelix
