#include "batch/BatchGenerate.h"
#include "util/FileCommit.h"
#include "pages/BatchPageController.h"
#include "batch/LabelSheet.h"
#include "settings/SettingsLifecycle.h"
#include "pages/BoxPageController.h"
#include "support/BatchShop.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;
using test::BatchShop;
using test::Box;
using test::Miter;

// Splits at line feeds and drops one trailing carriage return, so texts with either line ending
// compare equal. Blank lines are kept as empty strings, but a final line end adds no extra entry:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". The line counts expected further down depend on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Writes the program files into the shop's own folder and returns their texts and the stringer
// count. Several tests ignore the result and read the folder instead. Calling it twice on one shop
// reuses the same session and overwrites files of the same index, which the test for leftover
// points relies on.
LayoutFiles Generate(BatchShop& shop, const std::vector<BatchRecord>& layout, int fixture = 0)
{
    return GenerateLayout(shop.session, layout, fixture, shop.dir.path(), nullptr);
}

// ------------------------------------------------------------------ files and joining

TEST(BatchFiles, NamesNeverCollide)
{
    std::set<std::string> names;
    // The insert reports false when a name was already in the set, so a single clash between two
    // kinds or two indexes fails. A kind whose prefix ended in a digit would be caught here:
    // "bcut2" with index 0 spells the same as "bcut" with index 20.
    for (int index = 0; index < 1000; ++index)
        for (int kind = 0; kind < kBatchFileKinds; ++kind)
            EXPECT_TRUE(names.insert(BatchFileName(static_cast<BatchFile>(kind), index)).second)
                << BatchFileName(static_cast<BatchFile>(kind), index);
    EXPECT_EQ(BatchFileName(kBcut2File, 0), "bcutb0.tap");
    EXPECT_EQ(BatchFileName(kStrFile, 12), "str12.tap");
}

// The joined program is its framing and the program files, whole, in join order: the
// routings first, then per record both ends, or bottom, second bottom and top.
TEST(BatchRun, JoinsTheProgramFilesInOrder)
{
    BatchShop shop;
    const std::vector<BatchRecord> layout = {Box(100), Box(213), Box(231)};
    const LayoutFiles files = Generate(shop, layout);
    std::string body;
    // Code 100 has one file for both ends, acut0, while 213 and 231 are each split into bcut,
    // bcutb and tcut. The number is the record's place in the layout, so the three routings come
    // as str0 to str2 before the first cut-off.
    for (const char* name : {"str0", "str1", "str2", "acut0", "bcut1", "bcutb1", "tcut1", "bcut2", "bcutb2", "tcut2"})
        body += shop.read(shop.dir / (std::string(name) + ".tap"));
    // These are the names each record must not produce: the split files for the record cut in one
    // go, the single file for the split ones, and a miter file in a layout of boxes.
    for (const char* absent : {"tcut0", "bcut0", "acut1", "acut2", "mcut0"})
        EXPECT_FALSE(fs::exists(shop.dir / (std::string(absent) + ".tap"))) << absent;

    ASSERT_EQ(JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap"), "");
    const std::string head = "M100 [left vac off]\r\nM200 [right vac off]\r\n\r\n\r\n"
                             "[Load 12.000 Foot Material]\r\nG4\r\n"
                             "M101 [Turn on first zone left side]\r\nM102 [Turn on second zone left side]\r\n"
                             "M103 [Turn on third zone left side]\r\n";
    const std::string tail = "M100 [left vac off]\r\nM200 [right vac off]\r\n";
    // The whole text is compared, not searched, so a lost line end where two files meet or an
    // extra line in the framing also fails.
    EXPECT_EQ(shop.read(shop.dir / "out.tap"), head + body + tail);
    EXPECT_EQ(shop.checkErrors(head + body + tail), "");
}

TEST(BatchRun, VacuumZonesFollowTheBoardLengthAndTheFixture)
{
    struct Case {
        float board;
        int fixture;
        std::vector<std::string> zones;
    } cases[] = {
        {5.0f, 0, {"M101 [Turn on first zone left side]"}},
        {5.5f, 1, {"M201 [Turn on first zone right side]", "M202 [Turn on second zone right side]"}},
        {12.0f, 0,
         {"M101 [Turn on first zone left side]", "M102 [Turn on second zone left side]",
          "M103 [Turn on third zone left side]"}},
        {15.0f, 1,
         {"M201 [Turn on first zone right side]", "M202 [Turn on second zone right side]",
          "M203 [Turn on third zone right side]"}},
        {15.25f, 2,
         {"M101 [Turn on first zone left side]", "M201 [Turn on first zone right side]",
          "M102 [Turn on second zone left side]", "M202 [Turn on second zone right side]",
          "M103 [Turn on third zone left side]", "M203 [Turn on third zone right side]",
          "M104 [Turn on fourth zone left side]", "M204 [Turn on fourth zone right side]"}},
    };
    for (const Case& c : cases) {
        BatchShop shop;
        // Nothing to run: the program is its framing alone.
        std::vector<BatchRecord> layout = {Box(100, 0, 2, 30.0f, kRunFlagSkip), Box(101, 0, 2, 30.0f, kRunFlagFinished)};
        layout[0].boardLength = c.board;
        const LayoutFiles files = Generate(shop, layout, c.fixture);
        EXPECT_EQ(files.stringers, 0);
        ASSERT_EQ(JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap"), "");
        std::vector<std::string> expected = {"M100 [left vac off]", "M200 [right vac off]", "", "",
                                             CFormat("[Load %.3f Foot Material]", static_cast<double>(c.board)), "G4"};
        expected.insert(expected.end(), c.zones.begin(), c.zones.end());
        expected.insert(expected.end(), {"M100 [left vac off]", "M200 [right vac off]"});
        EXPECT_EQ(Lines(shop.read(shop.dir / "out.tap")), expected) << c.board << " ft, fixture " << c.fixture;
    }
}

// With the middle record skipped, the first and last running stringers are not neighbours, so the
// test shows that the tool change and the end move are given by which records run, not by adjacent
// indexes. File numbers still follow the layout: the second stringer to run is str2, and number 1
// stays unused.
TEST(BatchRun, RunSkipRunGivesTheToolChangeToTheFirstAndTheEndToTheLast)
{
    BatchShop shop;
    const std::vector<BatchRecord> layout = {Box(100), Box(100, 0, 3, 30.0f, kRunFlagSkip), Box(101)};
    const LayoutFiles files = Generate(shop, layout);
    EXPECT_EQ(files.stringers, 2);
    EXPECT_TRUE(fs::exists(shop.dir / "str0.tap"));
    EXPECT_FALSE(fs::exists(shop.dir / "str1.tap"));
    EXPECT_FALSE(fs::exists(shop.dir / "acut1.tap"));
    const std::string str0 = shop.read(shop.dir / "str0.tap");
    const std::string str2 = shop.read(shop.dir / "str2.tap");
    // The line ends are part of the pattern, so it matches a line holding nothing but the tool
    // call and not a longer tool number or a mention inside another line. The later stringer must
    // lack it, since the tool is already in the spindle.
    EXPECT_NE(str0.find("\r\nT1\r\n"), std::string::npos);
    EXPECT_EQ(str2.find("\r\nT1\r\n"), std::string::npos);
    const std::string endMove = "G0 X0.000 U60.500";
    EXPECT_EQ(shop.read(shop.dir / "acut0.tap").find(endMove), std::string::npos);
    EXPECT_NE(shop.read(shop.dir / "acut2.tap").find(endMove), std::string::npos);
    // The second stringer sits its stored length further along the table.
    EXPECT_NE(str2.find("G92.1 X13.250 Y32.000 "), std::string::npos);
}

// The first stringer that runs carries the tool change, also when it is not the
// layout's first record.
TEST(BatchRun, FirstStringerToRunChangesTheTool)
{
    // The skipped box in front makes the record under test number 1. A box must call T1 in its
    // routing, while a miter calls T2 in its routing and T4 in its own cut-off file, so both miter
    // files are looked at.
    struct Case {
        BatchRecord record;
        const char* file;
        const char* toolLine;
    } cases[] = {{Box(100), "str1.tap", "\r\nT1\r\n"},
                 {Miter(), "str1.tap", "\r\nT2\r\n"},
                 {Miter(), "mcut1.tap", "\r\nT4\r\n"}};
    for (const Case& c : cases) {
        BatchShop shop;
        const std::vector<BatchRecord> layout = {Box(100, 0, 2, 30.0f, kRunFlagSkip), c.record};
        Generate(shop, layout);
        EXPECT_NE(shop.read(shop.dir / c.file).find(c.toolLine), std::string::npos) << c.file;
    }
}

// Every stringer of a layout that mixes the kinds, and stringers on either head, is
// generated and joined, and every cut is made by a running spindle holding its tool.
TEST(BatchRun, MixedLayoutsJoinEveryStringerWithItsTool)
{
    struct Case {
        std::vector<BatchRecord> layout;
        int fixture;
    } cases[] = {
        {{Miter(0), Box(100, 0), Miter(2), Box(213, 0)}, 0},
        {{Box(100, 1), Box(104, 2), Box(231, 0)}, 2},
        {{Miter(2), Miter(1), Box(203, 0), Box(100, 2)}, 2},
        {{Box(220, 0), Box(223, 0), Box(242, 0)}, 0},
    };
    for (const Case& c : cases) {
        BatchShop shop;
        const LayoutFiles files = Generate(shop, c.layout, c.fixture);
        EXPECT_EQ(files.stringers, static_cast<int>(c.layout.size()));
        ASSERT_EQ(JoinLayoutProgram(shop.session, c.layout, files, shop.dir / "out.tap"), "");
        const std::string program = shop.read(shop.dir / "out.tap");
        for (size_t s = 0; s < c.layout.size(); ++s)
            EXPECT_NE(program.find(shop.read(shop.dir / CFormat("str%zu.tap", s))), std::string::npos) << s;
        EXPECT_EQ(shop.checkErrors(program), "") << "fixture " << c.fixture;
        // One end block, at the end.
        const size_t end = program.find("G0 X0.000 U60.500");
        EXPECT_NE(end, std::string::npos);
        EXPECT_EQ(program.find("G0 X0.000 U60.500", end + 1), std::string::npos);
    }
}

// The golden batch programs too: every cut by a running spindle with its tool.
TEST(BatchRun, GoldenProgramsCutWithRunningSpindles)
{
    // Nothing is generated here: each case folder's stored program goes straight to the checker,
    // in a shop built from the folder's name. A new case folder is picked up without touching this
    // test, but it needs its own expected.tap.
    for (const auto& entry : fs::directory_iterator(fs::path(TORVELIX_GOLDEN_DIR) / "batch")) {
        const BatchShop shop(entry.path().filename().c_str());
        EXPECT_EQ(shop.checkErrors(TempDir::ReadWhole(entry.path() / "expected.tap")), "") << entry.path();
    }
}

// WINDER/OPEN gets its top cut-off as every other two-part bottom does.
TEST(BatchRun, WinderOpenCutsItsTop)
{
    BatchShop shop;
    Generate(shop, {Box(223)});
    EXPECT_NE(shop.read(shop.dir / "tcut0.tap").find("[Top Cutoff]"), std::string::npos);
}

// The second bottom cut-off of a two-part code never cuts points left over from an
// earlier stringer: it is the same after any other job.
TEST(BatchRun, SecondPartsDependOnlyOnTheirOwnRecord)
{
    // The last two digits of the code are the two parts, so x = 2 and y = 3 give 223. Equal digits
    // are left out, which leaves twenty codes.
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            if (x == y)
                continue;
            const int code = 200 + 10 * x + y;
            BatchShop fresh;
            Generate(fresh, {Box(code)});
            const std::string alone = fresh.read(fresh.dir / "bcutb0.tap");

            // This shop cuts a different job first, in the same session and under the same index
            // 0. The rise, run and cut length are changed so that any point kept from that job
            // would move the second part and make the text differ from the one made in a fresh
            // shop.
            BatchShop after;
            BatchRecord other = Box(213, 0, 5);
            other.rise = 6.0f;
            other.run = 12.0f;
            other.bottomCutLength = 4.0f;
            Generate(after, {other});
            Generate(after, {Box(code)});
            EXPECT_EQ(after.read(after.dir / "bcutb0.tap"), alone) << code;
            // A last digit of 4, as in 204 or 234, means there is no second part. The pattern
            // leaves out the opening word so that it rules out a cut-off of whatever name, while
            // the other codes must have the bottom one.
            if (y == 4)
                EXPECT_EQ(alone.find("Cutoff]"), std::string::npos) << code << ": a NONE second part cuts nothing";
            else
                EXPECT_NE(alone.find("[Bottom Cutoff]"), std::string::npos) << code;
        }
    }
}

TEST(BatchRun, MissingProgramFileStopsTheJoinAndWritesNothing)
{
    BatchShop shop;
    const std::vector<BatchRecord> layout = {Box(100), Box(100)};
    // The second stringer's cut-off file cannot be written (a folder stands in its place):
    // the join stops there, although the first stringer's texts are in memory.
    fs::create_directory(shop.dir / "acut1.tap");
    const LayoutFiles files = Generate(shop, layout);
    // A text is kept only for a file that was really written, so the map's missing key is what
    // tells the join that this stringer is incomplete. The first stringer's entry shows that
    // generation did not fail as a whole.
    EXPECT_EQ(files.texts.count((shop.dir / "acut1.tap").string()), 0u);
    EXPECT_EQ(files.texts.count((shop.dir / "acut0.tap").string()), 1u);
    const std::string message = JoinLayoutProgram(shop.session, layout, files, shop.dir / "out.tap");
    // Finding the text at position 0 with a search limited to position 0 is a prefix test, so
    // whatever follows in the message is left free.
    EXPECT_EQ(message.rfind("Can't open input file.", 0), 0u) << message;
    EXPECT_FALSE(fs::exists(shop.dir / "out.tap"));
    // With an empty layout there is no input file to miss, so the only thing that can fail is
    // opening the output in a folder that does not exist.
    EXPECT_EQ(JoinLayoutProgram(shop.session, {}, {}, shop.dir / "no" / "out.tap"), "Can't open output file.");
}

// ----------------------------------------------------------------------------- labels

TEST(BatchLabels, ThirtyThreeLinesEndingTheLabel)
{
    BatchRecord r = Box(213);
    r.job = "J-1";
    r.lot = "A-17";
    r.steps = 14;
    const std::vector<std::string> lines = Lines(FormatLabel(r, 3, 3, 2006));
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[1], "800,20,J-1");
    EXPECT_EQ(lines[2], "3180,10,MFG. DATE: 03/03/2006");
    EXPECT_EQ(lines[4], "300,10," + std::string(80, '-'));
    EXPECT_EQ(lines[6], "300,10,# RISES: 14");
    EXPECT_EQ(lines[12], "300,10,LOT: A-17");
    EXPECT_EQ(lines[17], "3180,10,BC: STD/OPEN");
    EXPECT_EQ(lines[22], lines[4]);
    EXPECT_EQ(lines[32], "$");
}

struct BatchPageFixture : ::testing::Test {
    BatchShop shop;
    RecordingOperator op;
    WindowCalls window; // what the window would do for the page
    std::vector<int> pagesShown;
    std::vector<std::vector<std::string>> started;

    void SetUp() override
    {
        shop.session.setup.controllerPath = shop.dir.path().string();
        shop.session.setup.autorunPath = shop.dir.path().string();
        window.switchPage = [this](int page) { pagesShown.push_back(page); };
        window.startProgram = [this](const fs::path& program, const std::vector<std::string>& arguments) {
            started.push_back({program.string()});
            started.back().insert(started.back().end(), arguments.begin(), arguments.end());
        };
    }
    // The job file of the golden box case, opened on the page.
    void open(BatchPageController& page, const char* jobCase = "box_codes_100_213_231_left_labels")
    {
        fs::copy_file(fs::path(TORVELIX_GOLDEN_DIR) / "batch" / jobCase / "job.csv", shop.dir / "job.csv",
                      fs::copy_options::overwrite_existing);
        op.openAnswers.push_back(shop.dir / "job.csv");
        page.activate();
        page.browse();
    }
};

// The shop's label program, a program this machine can start.
void PlaceLabelProgram(const fs::path& dir)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its permissions are set. Its place in the controller folder is what sends labels to a
    // program instead of the printer.
    std::ofstream(dir / "printlabelqz.exe") << "#!/bin/sh\n";
    fs::permissions(dir / "printlabelqz.exe", fs::perms::owner_all);
}

TEST_F(BatchPageFixture, RunWritesProgramJobListFinishedFlagsAndLabels)
{
    PlaceLabelProgram(shop.dir.path());
    shop.session.setup.printLabels = 1;
    shop.session.pages.stringersToCut = 3;
    BatchPageController page(shop.session, window, op);
    open(page);
    ASSERT_EQ(page.lines().size(), 3u);
    // The operator's own job on the Box page, which the run cuts its records through.
    StairJob& own = shop.session.pages.box;
    own.rises = 13;
    own.riseHeight = 6.875f;
    own.run = 11.5f;
    own.topAllowance = 0.75f;
    page.selectLine(1);
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(fs::exists(shop.dir / "stringer.tap"));
    EXPECT_EQ(own.rises, 13);
    EXPECT_EQ(own.riseHeight, 6.875f);
    EXPECT_EQ(own.run, 11.5f);
    EXPECT_EQ(own.topAllowance, 0.75f);
    EXPECT_EQ(shop.read(shop.dir / "jobs.tap"), "L203 \"" + (shop.dir / "stringer.tap").string() + "\" T3 C6 S1");
    for (const BatchRecord& r : page.batch().store.layout(0))
        EXPECT_EQ(r.runFlag, kRunFlagFinished);
    EXPECT_NE(shop.read(shop.dir / "job.csv").find(",2,SMITH,A-19,"), std::string::npos);
    EXPECT_EQ(page.layoutsRemainingText(), "0");
    EXPECT_EQ(Lines(shop.read(shop.dir / "output.pnt")).size(), 99u);
    // A pair's labels are printed twice.
    const std::vector<std::string> labelRun = {(shop.dir / "printlabelqz.exe").string(),
                                               (shop.dir / "output.pnt").string()};
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{labelRun, labelRun}));
    EXPECT_EQ(op.minimised, 1);
    EXPECT_EQ(page.runStatus(), "Wrote stringer.tap \u2014 layout 1, 3 stringers, 6 boards, check OK");

    started.clear();
    page.printLabels();
    EXPECT_EQ(started.size(), 1u);
    shop.session.setup.printLabels = 0;
    page.printLabels();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(op.messages.back(), "Labels are not printed: turn on Print Labels in Setup, then run the layout.");
}

// Without a label program the labels go to the window's printer: the run's three labels,
// twice for a pair; a printer that is not there, or no window at all, is said.
TEST_F(BatchPageFixture, LabelsWithoutALabelProgramGoToThePrinter)
{
    shop.session.setup.printLabels = 1;
    std::vector<std::vector<Label>> printed;
    std::vector<int> copies;
    LabelPrintOutcome outcome = LabelPrintOutcome::Printed;
    window.labelOutput.print = [&](const std::vector<Label>& labels, int count) {
        printed.push_back(labels);
        copies.push_back(count);
        return outcome;
    };
    BatchPageController page(shop.session, window, op);
    open(page);
    page.selectLine(0);
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].size(), 3u);
    EXPECT_EQ(printed[0][2][0][1].text, "SMITH-GARAGE");
    EXPECT_EQ(copies, std::vector<int>{2});
    EXPECT_TRUE(op.messages.empty()) << op.messages.front();

    outcome = LabelPrintOutcome::NoPrinter;
    page.printLabels();
    EXPECT_EQ(copies, (std::vector<int>{2, 1}));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].rfind("The labels were not printed: this computer has no printer set up", 0), 0u);
    EXPECT_NE(op.messages[0].find((shop.dir / "output.pnt").string()), std::string::npos);

    window.labelOutput.print = nullptr; // the command line says where they are itself
    page.printLabels();
    EXPECT_EQ(op.messages.size(), 1u);

    fs::remove(shop.dir / "output.pnt");
    page.printLabels();
    EXPECT_EQ(op.messages.back().rfind("There are no labels yet: ", 0), 0u);
}

TEST(LabelSheet, ParsedAndPlacedOnTheShopsLabel)
{
    // Adds a short second label after a complete one. Only the first two commas separate fields,
    // so "300,10,A, B" keeps "A, B" as its text; "#" ends a line of texts and "$" ends a label.
    // The fourth line of the full label has no texts and must still count, or everything below it
    // would move up.
    const std::string file = FormatLabel(Box(100), 3, 3, 2006) + "300,10,A, B\n#\n";
    const std::vector<Label> labels = ParseLabels(WithCrLf(file));
    ASSERT_EQ(labels.size(), 2u); // the second has no "$" and still counts
    ASSERT_EQ(labels[0].size(), 14u);
    EXPECT_EQ(labels[0][0].size(), 3u);
    EXPECT_EQ(labels[0][0][1].column, 800);
    EXPECT_EQ(labels[0][0][1].size, 20);
    EXPECT_EQ(labels[0][0][2].text, "MFG. DATE: 03/03/2006");
    EXPECT_TRUE(labels[0][3].empty());
    EXPECT_EQ(labels[1][0][0].text, "A, B");

    // The same label is placed on three sizes, the last with a different shape, and all 18 texts
    // must stay inside the edges. The small allowance on the width absorbs rounding when position
    // and room are added.
    for (const auto& [width, height] : {std::pair{4.0, 2.0}, std::pair{2.0, 1.0}, std::pair{6.0, 4.0}}) {
        const std::vector<PlacedLabelText> placed = PlaceLabel(labels[0], width, height);
        ASSERT_EQ(placed.size(), 18u);
        double lastBaseline = 0;
        for (const PlacedLabelText& text : placed) {
            EXPECT_GE(text.x, 0.0);
            EXPECT_LE(text.x + text.maxWidth, width + 1e-9) << text.text;
            EXPECT_GT(text.baseline, 0.0);
            EXPECT_LE(text.baseline, height) << text.text;
            // Texts come roughly from top to bottom. A baseline may lie above the previous one by
            // at most the text's own height, which leaves room for large and small texts sharing a
            // line.
            EXPECT_GE(text.baseline, lastBaseline - text.height) << text.text;
            lastBaseline = text.baseline;
        }
        // the job is large; the date starts right of it and the job's room ends there
        EXPECT_TRUE(placed[1].large);
        // The job was written with size 20 and the text before it with size 10, hence exactly
        // twice the height at every label size.
        EXPECT_DOUBLE_EQ(placed[1].height, 2 * placed[0].height);
        EXPECT_LT(placed[1].x + placed[1].maxWidth, placed[2].x);
        EXPECT_TRUE(placed[3].rule);
        // Columns scale with the label's width. Column 3180 is 3180 / 1440 / 4, about 0.552 of the
        // width, so the date starts at about 2.21 on a label 4 wide and 1.10 on one 2 wide.
        EXPECT_DOUBLE_EQ(placed[2].x / width, 3180.0 / 1440.0 / 4.0);
    }
}

// A run that wrote no program (the save dialog cancelled, a program that cannot be
// written) marks nothing Finished, saves nothing and leaves the window as it is.
TEST_F(BatchPageFixture, RunWithoutAProgramChangesNothing)
{
    shop.session.setup.autorunPath.clear();
    BatchPageController page(shop.session, window, op);
    open(page);
    const std::string before = shop.read(shop.dir / "job.csv");
    page.selectLine(0);
    op.saveAnswers = {std::nullopt, shop.dir / "missing" / "p.tap"};
    EXPECT_FALSE(page.run());
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages.back(), "Can't open output file.\n" + (shop.dir / "missing" / "p.tap").string() +
                                      ": No such file or directory\nNothing of this run was put in place.");
    // Labels that cannot be written stop the run before anything is cut.
    shop.session.setup.printLabels = 1;
    shop.session.setup.controllerPath = (shop.dir / "missing").string();
    op.saveAnswers = {shop.dir / "p.tap"};
    EXPECT_FALSE(page.run());
    EXPECT_EQ(op.messages.back().rfind("Cannot Open File - " + (shop.dir / "missing" / "output.pnt").string(), 0), 0u);
    EXPECT_FALSE(fs::exists(shop.dir / "p.tap"));
    for (const BatchRecord& r : page.batch().store.layout(0))
        EXPECT_EQ(r.runFlag, kRunFlagRun);
    EXPECT_EQ(shop.read(shop.dir / "job.csv"), before);
    EXPECT_EQ(op.minimised + op.closed, 0);
    EXPECT_FALSE(fs::exists(shop.dir / "jobs.tap"));
}

// A layout that runs past the farthest number a program may hold is refused with that
// number named (not as a file that could not be opened), and nothing is written or marked.
TEST_F(BatchPageFixture, ALayoutBeyondTheWritersReachNamesTheNumber)
{
    for (Fixture& fixture : shop.session.stringer.fixtures)
        fixture.y = 9990.0f;
    BatchPageController page(shop.session, window, op);
    open(page);
    const std::string before = shop.read(shop.dir / "job.csv");
    page.selectLine(0);
    EXPECT_FALSE(page.run());
    ASSERT_FALSE(op.messages.empty());
    EXPECT_EQ(op.messages.back().rfind("The program was not written: the Y word of the ", 0), 0u) << op.messages.back();
    EXPECT_NE(op.messages.back().find("not a number between -10000 and 10000."), std::string::npos);
    EXPECT_FALSE(fs::exists(shop.dir / "stringer.tap"));
    EXPECT_FALSE(fs::exists(shop.dir / "jobs.tap"));
    for (const BatchRecord& r : page.batch().store.layout(0))
        EXPECT_EQ(r.runFlag, kRunFlagRun);
    EXPECT_EQ(shop.read(shop.dir / "job.csv"), before);
}

TEST_F(BatchPageFixture, CheckBoxesFollowTheRunFlags)
{
    struct Case {
        int flag;
        LineCheck click;
        bool answer;
        int flagAfter;
        bool asked;
    } cases[] = {
        {kRunFlagRun, LineCheck::Unchecked, false, kRunFlagRun, true},
        {kRunFlagRun, LineCheck::Unchecked, true, kRunFlagSkip, true},
        {kRunFlagFinished, LineCheck::Checked, true, kRunFlagRun, true},
        {kRunFlagFinished, LineCheck::Unchecked, false, kRunFlagFinished, true},
        {kRunFlagSkip, LineCheck::Checked, false, kRunFlagRun, false},
        {kRunFlagSkip, LineCheck::Indeterminate, false, kRunFlagSkip, false},
    };
    BatchPageController page(shop.session, window, op);
    open(page);
    for (const Case& c : cases) {
        page.batch().store.layout(0)[1].runFlag = c.flag;
        page.selectLine(0);
        op.messages.clear();
        op.yesNoAnswers = {c.answer};
        page.checkChanged(1, c.click);
        EXPECT_EQ(page.batch().store.layout(0)[1].runFlag, c.flagAfter) << c.flag;
        EXPECT_EQ(!op.messages.empty() && op.messages[0] == "Do you want to clear this run flag?", c.asked);
        const LineCheck shown = c.flagAfter == kRunFlagSkip  ? LineCheck::Unchecked
                                : c.flagAfter == kRunFlagRun ? LineCheck::Checked
                                                             : LineCheck::Indeterminate;
        EXPECT_EQ(page.lines()[1].check, shown) << c.flag;
        EXPECT_EQ(page.lines()[1].colour, c.flagAfter == kRunFlagSkip  ? LineColour::Skip
                                          : c.flagAfter == kRunFlagRun ? LineColour::Run
                                                                       : LineColour::Finished);
    }
}

TEST_F(BatchPageFixture, ListLinesCountersAndInformation)
{
    BatchPageController page(shop.session, window, op);
    open(page, "run_skip_run_both_sides_board_16");
    ASSERT_EQ(page.lines().size(), 5u);
    EXPECT_EQ(page.layoutsInListText(), "2");
    EXPECT_EQ(page.layoutsRemainingText(), "2");
    // Every name whole, the stringer length last.
    EXPECT_EQ(page.lineText(0), "001 LEFT-ONE     16.00   LH 02  7.50 10.00   NONE         CSFWN    25.00");
    EXPECT_EQ(page.lines()[1].colour, LineColour::Skip);
    EXPECT_EQ(page.lines()[4].layoutIndex, 1);

    BatchRecord r = Box(100);
    r.job = "A-JOB-NAME-LONGER-THAN-TWELVE";
    r.runFlag = 5;
    EXPECT_EQ(FormatListLine(r).substr(4, 13), "A-JOB-NAME-L ");
    const std::vector<std::string> info = StringerInformation(r);
    ASSERT_EQ(info.size(), 24u);
    EXPECT_EQ(info[1], "Job: A-JOB-NAME-LONGER-THAN-TWELVE");
    EXPECT_EQ(info[3], "Cut Type: Box");
    EXPECT_EQ(info[16], "Run Flag: Finished");
    EXPECT_EQ(info[10], "Bottom Cut: CSFWN");

    page.selectLine(4);
    EXPECT_EQ(page.information()[0], "Layout: 2");
    EXPECT_EQ(page.lines()[0].check, LineCheck::Unchecked);
    EXPECT_EQ(page.lines()[4].check, LineCheck::Checked);
}

// The list shows a rise and run as the file holds them: 7.375 (7 3/8) is not 7.38.
TEST(BatchListLine, LengthsAsTheFileHoldsThem)
{
    struct Case {
        float rise;
        float run;
        const char* shown; // the rise and run columns
    } cases[] = {
        {7.5f, 10.0f, " 7.50 10.00"},
        {7.375f, 10.25f, "7.375 10.25"},
        {7.1875f, 10.5f, "7 3/16 10.50"},
    };
    for (const Case& c : cases) {
        BatchRecord r = Box(100);
        r.rise = c.rise;
        r.run = c.run;
        const std::string line = FormatListLine(r);
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
    }
}

TEST_F(BatchPageFixture, FixtureChoiceResetsTheOtherPositions)
{
    BatchPageController page(shop.session, window, op);
    PageJobs& pages = shop.session.pages;
    pages.boxFixtureY = {50.0f, 60.0f, 70.0f};
    pages.miterFixtureY = {51.0f, 61.0f, 71.0f};
    page.fixtureChanged(1);
    EXPECT_EQ(pages.box.fixture, 1);
    EXPECT_EQ(pages.miterRise.fixture, 1);
    EXPECT_EQ(pages.boxFixtureY, (std::vector<float>{2.0f, 60.0f, 2.0f}));
    EXPECT_EQ(pages.miterFixtureY, (std::vector<float>{2.0f, 61.0f, 2.0f}));
}

TEST_F(BatchPageFixture, JobFileWithoutLengthsOffersTheLengthsFile)
{
    BatchPageController page(shop.session, window, op);
    shop.dir.write("j.b.csv", "Job,Layout\nA1,*,R,0,12,pair,7.5,10,3,POINTS,CSFWN,*,*,*,*,*,*,C,L,S,X,*,N,M\n");
    std::vector<int> progress;
    page.progress = [&](int done, int total) { progress.push_back(done * 100 + total); };
    op.openAnswers.push_back(shop.dir / "j.b.csv");
    op.yesNoAnswers = {true};
    page.activate();
    page.browse();
    // The lengths file just made is listed at once.
    EXPECT_EQ(page.lines().size(), 1u);
    EXPECT_EQ(page.pathText(), (shop.dir / "j.b_Lengths.csv").string());
    ASSERT_GE(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0], "This file does not contain stringer lengths.\nWould you like to calculate lengths now?");
    EXPECT_EQ(op.messages[1], "Created " + (shop.dir / "j.b_Lengths.csv").string() + ".");
    EXPECT_EQ(progress, (std::vector<int>{102, 202}));
    const std::string lengths = shop.read(shop.dir / "j.b_Lengths.csv");
    EXPECT_NE(lengths.find("A1,1,R,0,12.000,PAIR,7.500,10.000,3,POINTS,CSFWN,0.000,0.000,"), std::string::npos)
        << lengths;
}

// The line under the preview speaks of the program the preview shows: a page's check does
// not stay under the batch page's empty preview.
TEST_F(BatchPageFixture, AnotherPagesCheckIsNotShownOnTheBatchPage)
{
    BoxPageController box(shop.session, op);
    box.activate();
    ASSERT_TRUE(shop.session.check.has_value());
    ASSERT_TRUE(shop.session.simulation.has_value());
    // Nor the Box page's finished board: the window is told there is none now.
    bool toldWithoutBoard = false;
    shop.session.previewListener.checked = [&] { toldWithoutBoard = !shop.session.simulation.has_value(); };
    BatchPageController page(shop.session, window, op);
    page.activate();
    EXPECT_FALSE(shop.session.check.has_value());
    EXPECT_TRUE(toldWithoutBoard);
    shop.session.previewListener.checked = nullptr;
    // A layout selected is drawn with the check of its own program, none until it runs.
    open(page);
    page.selectLine(0);
    EXPECT_FALSE(shop.session.check.has_value());
}

// Edit sends a record to the Box page; Return Stringer brings the page's values back
// into the same record, and the batch page selects its line again.
TEST_F(BatchPageFixture, EditAndReturnStringer)
{
    BatchPageController page(shop.session, window, op);
    open(page);
    // The operator's own job on the Box page, which the record only borrows the page from.
    StairJob& own = shop.session.pages.box;
    own.rises = 13;
    own.riseHeight = 6.875f;
    own.run = 11.5f;
    page.selectLine(2);
    page.edit();
    ASSERT_EQ(pagesShown, std::vector<int>{kBoxPage});
    BoxPageController box(shop.session, op);
    box.activate();
    EXPECT_TRUE(box.showsButton(PageButton::ReturnStringer));
    EXPECT_EQ(box.fields().text(FieldId::RiseHeight), "7.750");
    box.fields().setText(FieldId::RiseHeight, "7.5");
    box.editLeft(FieldId::RiseHeight);
    box.buttonClicked(PageButton::ReturnStringer);
    EXPECT_EQ(pagesShown, (std::vector<int>{kBoxPage, kBatchPage}));
    EXPECT_FALSE(box.showsButton(PageButton::ReturnStringer));
    // The page has the operator's own job back.
    EXPECT_EQ(shop.session.pages.box.rises, 13);
    EXPECT_EQ(shop.session.pages.box.riseHeight, 6.875f);
    EXPECT_EQ(shop.session.pages.box.run, 11.5f);
    EXPECT_FALSE(shop.session.pages.box.fromBatch);

    const BatchRecord& r = page.batch().store.layout(0)[2];
    EXPECT_EQ(r.rise, 7.5f);
    EXPECT_EQ(r.bottomCut, 231); // the code as loaded
    EXPECT_EQ(r.bottomCutLength, 2.0f);
    EXPECT_EQ(CFormat("%.3f", static_cast<double>(r.stringerLength)), box.materialLengthText());
    page.activate();
    EXPECT_EQ(page.selectedLine(), 2);
    // The rise column stands as far right as the widest job name pushes it.
    size_t widestJob = 12;
    for (int layout = 0; layout < kMaxBatchLayouts; ++layout)
        for (const BatchRecord& record : page.batch().store.layout(layout))
            widestJob = std::max(widestJob, record.job.size());
    const size_t wider = widestJob - 12;
    EXPECT_EQ(page.lineText(2).substr(31 + wider, 5), " 7.50");

    // A stringer out for editing when another job file is opened cannot go back into
    // a record of the new file.
    page.edit();
    EXPECT_TRUE(box.showsButton(PageButton::ReturnStringer));
    open(page, "run_skip_run_both_sides_board_16");
    EXPECT_FALSE(box.showsButton(PageButton::ReturnStringer));
}

// The list a record was sent from goes with its page: Return Stringer on the Box page
// afterwards gives nothing back and shows no page.
TEST_F(BatchPageFixture, ReturnStringerAfterTheBatchPageIsGoneGivesNothingBack)
{
    {
        BatchPageController page(shop.session, window, op);
        open(page);
        page.selectLine(2);
        page.edit();
    }
    ASSERT_EQ(pagesShown, std::vector<int>{kBoxPage});
    BoxPageController box(shop.session, op);
    box.activate();
    ASSERT_TRUE(box.showsButton(PageButton::ReturnStringer));
    box.buttonClicked(PageButton::ReturnStringer);
    EXPECT_EQ(pagesShown, std::vector<int>{kBoxPage});
    EXPECT_TRUE(shop.session.pages.box.fromBatch);
}

// What a layout with no stringer to run says: Finished stringers can be cleared to cut
// them again; stringers left out by hand (Skip) are to be marked. A kind this program
// does not cut (Cut Type 2) is no stringer to run either.
TEST(BatchRefusal, ALayoutWithNothingToRunSaysWhy)
{
    BatchRecord other = Box(100);
    other.cutType = 2;
    const struct {
        std::vector<BatchRecord> layout;
        const char* message;
    } cases[] = {
        {{Box(100, 0, 2, 30.0f, kRunFlagFinished), Miter(0, 2, 0, 5)},
         "Layout 3: every stringer is Finished \xE2\x80\x94 clear their marks to cut them again."},
        {{Box(100, 0, 2, 30.0f, kRunFlagSkip), Box(100, 0, 2, 30.0f, kRunFlagFinished)},
         "Layout 3: no stringer is marked to run \xE2\x80\x94 check the stringers to cut."},
        {{other}, "Layout 3: no stringer is marked to run \xE2\x80\x94 check the stringers to cut."},
        {{Box(100, 0, 2, 30.0f, kRunFlagSkip), Miter()}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NothingToRunMessage(c.layout, 2), c.message);
}

// Drawing a layout on the preview leaves both pages' start Y on every fixture where the
// operator left them (the Miter Rise page keeps a shifted start), and its Run does too.
TEST(BatchRefusal, PreviewAndRunLeaveThePagesStartY)
{
    BatchShop shop;
    shop.session.setup.autorunPath.clear();
    PageJobs& pages = shop.session.pages;
    FixtureYPosition(pages.miterFixtureY, shop.session.stringer, 0) = 40.0f;
    const std::vector<float> box = pages.boxFixtureY;
    const std::vector<float> miter = pages.miterFixtureY;
    const std::vector<BatchRecord> layout = {Box(100), Miter(), Box(104, 1)};
    PreviewLayout(shop.session, layout, 0);
    EXPECT_EQ(pages.boxFixtureY, box);
    EXPECT_EQ(pages.miterFixtureY, miter);
    RecordingOperator op;
    op.saveAnswers.push_back(shop.dir / "layout.tap");
    FileCommit commit(shop.dir.path());
    const LayoutRunResult run = RunLayoutProgram(shop.session, op, layout, 0, 0, commit);
    EXPECT_TRUE(run.produced) << (op.messages.empty() ? "" : op.messages.front());
    EXPECT_TRUE(commit.commit());
    EXPECT_EQ(pages.boxFixtureY, box);
    EXPECT_EQ(pages.miterFixtureY, miter);
}

} // namespace
} // namespace torvelix
