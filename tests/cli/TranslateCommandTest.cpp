// Programs written again for other controllers: the golden translations, the proof that
// catches a wrong one, random jobs of every page proven equal for every profile, the
// profiles' own rules, and LinuxCNC's own interpreter reading a translation whole.

#include "shared/PageSession.h"
#include "shared/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "support/CliRun.h"
#include "support/DroppedPass.h"
#include "support/Golden.h"
#include "support/TempDir.h"
#include "translate/ControllerProfile.h"
#include "translate/TranslateProof.h"
#include "translate/TranslateWriter.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::TempDir;

const char* const kProfiles[] = {"linuxcnc", "mach", "grbl"};

ControllerProfile Profile(const std::string& name)
{
    std::string problem;
    const std::optional<ControllerProfile> p = FindControllerProfile(name, fs::path("/nonexistent"), problem);
    EXPECT_TRUE(p.has_value()) << problem;
    return p.value_or(ControllerProfile{});
}

CheckShop ShopOf(const fs::path& dir)
{
    PageSession session;
    EXPECT_TRUE(ReadSettings(session, dir).ok) << dir;
    return SessionCheckShop(session);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The golden translations: one job of each kind, a pair with drills, a batch layout.
const char* const kGoldenCases[] = {
    "box/step_right_reg_reg_3_rises_drills", "box/step_both_winder_nose_8_rises_drills",
    "open/right_reg_reg_1_rise",             "miterrise/right_none_cut_1_rise",
    "openrise/right_reg_reg_1_rise_lander_no", "batch/miter_bullnose_one_rise_then_pair",
};

TEST(Translate, GoldenTranslationsThroughTheCommandLine)
{
    for (const char* name : kGoldenCases) {
        // The case's folder holds the shop of the native golden case it translates.
        const fs::path dir = fs::path(TORVELIX_GOLDEN_DIR) / name;
        std::string folder = name;
        std::replace(folder.begin(), folder.end(), '/', '-');
        const fs::path shop = fs::path(TORVELIX_GOLDEN_DIR) / "translate" / folder;
        for (const char* controller : kProfiles) {
            const ControllerProfile profile = Profile(controller);
            TempDir out;
            const fs::path file = out / ("p" + profile.extension);
            const test::CliRun run = Cli({"--dir", shop.string(), "translate", (dir / "expected.tap").string(),
                                          "--controller", controller, "-o", file.string()});
            EXPECT_EQ(run.status, 0) << name << " " << controller << run.err;
            EXPECT_NE(run.out.find("proven equal"), std::string::npos) << run.out;
            EXPECT_EQ(TempDir::ReadWhole(file),
                      TempDir::ReadWhole(fs::path(TORVELIX_GOLDEN_DIR) / "translate" / folder /
                                         (std::string(controller) + profile.extension)))
                << name << " " << controller;
        }
    }
}

// The one-head rules every translation keeps, read from the written lines: GRBL's lines
// within 79 characters, no M6 and no brackets; a tool change there is M5, a pause naming
// the bit, and M3 before the next cut; LinuxCNC's every M6 has its T and length offset.
TEST(Translate, EveryLineKeepsItsControllersRules)
{
    const fs::path dir = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_both_winder_nose_8_rises_drills";
    const std::string native = TempDir::ReadWhole(dir / "expected.tap");
    for (const char* controller : kProfiles) {
        const ControllerProfile profile = Profile(controller);
        const Translation t = TranslateProgram(native, ShopOf(dir), profile);
        ASSERT_TRUE(t.ok) << t.problem;
        EXPECT_EQ(t.boards, 2u);
        const std::vector<std::string> lines = Lines(t.program);
        EXPECT_EQ(lines.back().substr(lines.back().size() - 3), "M30") << controller;
        EXPECT_NE(t.program.find(profile.millimetres ? "G21" : "G20"), std::string::npos);
        int pauses = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_EQ(line.find('['), std::string::npos) << controller << ": " << line;
            EXPECT_EQ(line.find("G92"), std::string::npos) << controller << ": " << line;
            // No axis of the W head, no two-head code, in the code of any line.
            const std::string code = line.substr(0, line.find('('));
            EXPECT_EQ(code.find_first_of("UW"), std::string::npos) << controller << ": " << line;
            EXPECT_EQ(code.find("M3."), std::string::npos) << controller << ": " << line;
            EXPECT_EQ(code.find("M65"), std::string::npos) << controller << ": " << line;
            if (std::string(controller) == "grbl") {
                EXPECT_LE(line.size(), 79u) << line;
                EXPECT_EQ(line.find("M6"), std::string::npos) << line;
                if (line.rfind("M0 (Load ", 0) == 0) {
                    ++pauses;
                    // The spindle stopped before, started again before the next feed.
                    size_t before = i;
                    while (before > 0 && lines[before - 1].rfind("G0", 0) == 0)
                        --before;
                    EXPECT_TRUE(i == 0 || lines[before - 1] == "M5" || pauses == 1) << i << ": " << line;
                    size_t after = i + 1;
                    while (after < lines.size() && lines[after].rfind("G1", 0) != 0 && lines[after] != "M3 S18000")
                        ++after;
                    ASSERT_LT(after, lines.size());
                    EXPECT_EQ(lines[after], "M3 S18000") << i;
                }
            } else if (line.find("M6") != std::string::npos) {
                EXPECT_EQ(line.rfind("N", 0) == 0 ? line.substr(line.find(' ') + 1, 1) : line.substr(0, 1), "T");
                EXPECT_NE(lines[i + 1].find("G43 H"), std::string::npos) << lines[i + 1];
            }
        }
        if (std::string(controller) == "grbl") {
            EXPECT_EQ(pauses, 6); // drill, bit 1, bit 2 for each board of the pair
        }
    }
}

// A hand-made wrong translation: one pass of the routing dropped, one coordinate moved by
// 0.002, millimetres read as inches. The proof names where each differs.
TEST(Translate, AWrongTranslationIsCaught)
{
    const fs::path dir = fs::path(TORVELIX_GOLDEN_DIR) / "open/right_reg_reg_1_rise";
    const std::string native = TempDir::ReadWhole(dir / "expected.tap");
    const CheckShop shop = ShopOf(dir);
    const NativeMoves moves = ReadNativeMoves(native, shop);
    ASSERT_TRUE(moves.check.ok());
    const ControllerProfile linuxcnc = Profile("linuxcnc");
    const WrittenTranslation written = WriteTranslation(moves, linuxcnc);
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(ProveTranslation(moves, written.program, linuxcnc, shop).equal);

    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The pass from X51.4 Y3.3 to X57.4 Y7.8 (native line 20) left out: the finished board
    // keeps wood there, at the pass's own depth, within the bit's reach of the pass.
    const TranslationProof dropped =
        ProveTranslation(moves, replaced(written.program, "G1 X57.4000 Y7.8000\n", ""), linuxcnc, shop);
    EXPECT_FALSE(dropped.equal);
    EXPECT_TRUE(dropped.simulated);
    EXPECT_NE(dropped.difference.find("The finished boards differ: board 1 at X "), std::string::npos)
        << dropped.difference;
    EXPECT_NE(dropped.difference.find("is cut down to Z 0.0200 by the program and not at all by the translation"),
              std::string::npos)
        << dropped.difference;
    double px = 0.0, py = 0.0;
    ASSERT_EQ(std::sscanf(dropped.difference.c_str(), "The finished boards differ: board 1 at X %lf Y %lf", &px, &py),
              2);
    // Its distance from the pass: the pass runs 6.0 across and 4.5 along (7.5 long).
    const double along = std::clamp(((px - 51.4) * 6.0 + (py - 3.3) * 4.5) / 56.25, 0.0, 1.0);
    EXPECT_LE(std::hypot(px - (51.4 + 6.0 * along), py - (3.3 + 4.5 * along)), 0.5) << dropped.difference;

    const TranslationProof moved =
        ProveTranslation(moves, replaced(written.program, "X57.4000 Y7.8000", "X57.4020 Y7.8000"), linuxcnc, shop);
    EXPECT_FALSE(moved.equal);
    EXPECT_NE(moved.difference.find("X 57.4020"), std::string::npos) << moved.difference;
    // Within the tolerance: 0.0005 off is the same cut.
    EXPECT_TRUE(
        ProveTranslation(moves, replaced(written.program, "X57.4000 Y7.8000", "X57.4005 Y7.8000"), linuxcnc, shop)
            .equal);

    const ControllerProfile grbl = Profile("grbl");
    const WrittenTranslation mm = WriteTranslation(moves, grbl);
    ASSERT_TRUE(mm.ok);
    EXPECT_TRUE(ProveTranslation(moves, mm.program, grbl, shop).equal);
    const TranslationProof inches = ProveTranslation(moves, replaced(mm.program, "G21", "G20"), grbl, shop);
    EXPECT_FALSE(inches.equal);
    // The pass dropped in a pair's second board: the first board still proves, the second not.
    const fs::path pair = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_both_winder_nose_8_rises_drills";
    const std::string pairProgram = TempDir::ReadWhole(pair / "expected.tap");
    const NativeMoves pairMoves = ReadNativeMoves(pairProgram, ShopOf(pair));
    const WrittenTranslation pairWritten = WriteTranslation(pairMoves, linuxcnc);
    const size_t board2 = pairWritten.program.find("(Board 2 of 2");
    ASSERT_NE(board2, std::string::npos);
    std::string wrong = pairWritten.program;
    const size_t cut = wrong.find("\nG1 X", wrong.find("(Top Cutoff)", board2));
    ASSERT_NE(cut, std::string::npos);
    wrong.erase(cut, wrong.find('\n', cut + 1) - cut);
    const TranslationProof pairProof = ProveTranslation(pairMoves, wrong, linuxcnc, ShopOf(pair));
    EXPECT_FALSE(pairProof.equal);
    EXPECT_NE(pairProof.difference.find("differ"), std::string::npos) << pairProof.difference;
}

// What the finished boards cannot show, each caught on its own: a rapid through standing
// wood (the safe height between two holes lowered into the board, a pair's move to its
// second board before the retract: every cut the same), and a hole of the drill left out (the simulation cuts with router bits only: the cuts
// compared one by one find it).
TEST(Translate, ARapidThroughWoodAndAMissingHoleAreCaught)
{
    const fs::path dir = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_right_reg_reg_3_rises_drills";
    const std::string native = TempDir::ReadWhole(dir / "expected.tap");
    const CheckShop shop = ShopOf(dir);
    const NativeMoves moves = ReadNativeMoves(native, shop);
    const ControllerProfile linuxcnc = Profile("linuxcnc");
    const WrittenTranslation written = WriteTranslation(moves, linuxcnc);
    ASSERT_TRUE(written.ok);
    const TranslationProof right = ProveTranslation(moves, written.program, linuxcnc, shop);
    EXPECT_TRUE(right.equal) << right.difference;
    EXPECT_TRUE(right.simulated);

    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // From the first hole to the second at Z 0.5: through the board, 1.5 thick here.
    const std::string low = replaced(written.program, "G0 Z2.0000\nG0 X55.9750 Y21.5630\n",
                                     "G0 Z0.5000\nG0 X55.9750 Y21.5630\n");
    const TranslationProof rapid = ProveTranslation(moves, low, linuxcnc, shop);
    EXPECT_FALSE(rapid.equal);
    const size_t line = static_cast<size_t>(std::count(low.begin(), low.begin() + low.find("G0 X55.9750 Y21.5630"), '\n')) + 1;
    EXPECT_NE(rapid.difference.find(CFormat("in the translation's line %zu (G0 X55.9750 Y21.5630): The head rapids "
                                            "through standing wood at Z 0.500",
                                            line)),
              std::string::npos)
        << rapid.difference;
    // The same rapid at the height the program goes across at is no fault.
    EXPECT_TRUE(ProveTranslation(moves,
                                 replaced(written.program, "G0 Z2.0000\nG0 X55.9750 Y21.5630\n",
                                          "G0 Z1.5500\nG0 X55.9750 Y21.5630\n"),
                                 linuxcnc, shop)
                    .equal);

    // A pair's move to the second board made before the retract for its tool change: across
    // the table at the depth of the last cut.
    const fs::path pair = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_both_winder_nose_8_rises_drills";
    const CheckShop pairShop = ShopOf(pair);
    const NativeMoves pairMoves = ReadNativeMoves(TempDir::ReadWhole(pair / "expected.tap"), pairShop);
    const WrittenTranslation pairWritten = WriteTranslation(pairMoves, linuxcnc);
    ASSERT_TRUE(pairWritten.ok);
    EXPECT_TRUE(ProveTranslation(pairMoves, pairWritten.program, linuxcnc, pairShop).equal);
    const TranslationProof reordered = ProveTranslation(
        pairMoves,
        replaced(pairWritten.program, "G0 Z3.0000\n(Board 2 of 2: the W head's board)\nG0 X13.0370 Y99.6910\n",
                 "(Board 2 of 2: the W head's board)\nG0 X13.0370 Y99.6910\nG0 Z3.0000\n"),
        linuxcnc, pairShop);
    EXPECT_FALSE(reordered.equal);
    EXPECT_NE(reordered.difference.find("(G0 X13.0370 Y99.6910): The head rapids through standing wood at Z 0.000"),
              std::string::npos)
        << reordered.difference;

    const TranslationProof hole = ProveTranslation(
        moves, replaced(written.program, "G99 G83 X55.9750 Y21.5630 Z0.7500 R1.5500 Q0.3000 F40.0000\n", ""),
        linuxcnc, shop);
    EXPECT_FALSE(hole.equal);
    EXPECT_TRUE(hole.simulated);
    EXPECT_NE(hole.difference.find("the program's line"), std::string::npos) << hole.difference;
    EXPECT_NE(hole.difference.find("a plunge of tool 10 to Z 0.7500 at X 55.9750 Y 21.5630"), std::string::npos)
        << hole.difference;
}

// Random jobs of every page (every type, fixture, material, cut and a random stair) in a
// shop that drills: every profile's translation of each proves equal to the program, cut
// by the simulation; the same translation with one pass dropped is refused; the native
// program stays as it is.
TEST(Translate, RandomJobsOfEveryPageProveEqualForEveryProfile)
{
    const fs::path shopDir = fs::path(TORVELIX_GOLDEN_DIR) / "box/step_both_winder_nose_8_rises_drills";
    const CheckShop shop = ShopOf(shopDir);
    std::mt19937 random(3131);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const char* const pages[] = {"open", "box", "miterrise", "openrise"};
    const char* const types[] = {"BOTH", "LEFT", "RIGHT"};
    const char* const cuts[] = {"REG", "NONE", "NOSE", "WINDER", "OPEN"};
    int proven = 0;
    int pairs = 0;
    for (int round = 0; round < 200; ++round) {
        TempDir out;
        const std::string page = pages[round % 4];
        const double rise = 6.5 + pick(0, 12) * 0.125;
        const double run = 9.0 + pick(0, 24) * 0.125;
        const std::string type = types[pick(0, 2)];
        std::vector<std::string> args = {"--dir", shopDir.string(), page, "--type", type,
                                         "--fixture", std::to_string(pick(0, 2)), "--material",
                                         std::to_string(pick(0, 2)), "--rises", std::to_string(pick(1, 9)),
                                         "--rise", CFormat("%.3f", rise), "--run", CFormat("%.3f", run)};
        if (page == "box")
            args.insert(args.end(), {"--top-cut", cuts[pick(0, 4)], "--bottom-cut", cuts[pick(0, 4)]});
        args.insert(args.end(), {"-o", (out / "p.tap").string()});
        const test::CliRun written = Cli(args);
        if (written.status != 0)
            continue; // the page refused the job (a cut it does not take, a board too short)
        const std::string program = out.read("p.tap");
        std::string job;
        for (const std::string& a : args)
            job += a + " ";
        // The native program as it stands.
        EXPECT_EQ(TranslateProgram(program, shop, Profile("native")).program, program);
        const NativeMoves moves = ReadNativeMoves(program, shop);
        for (const char* controller : kProfiles) {
            const ControllerProfile profile = Profile(controller);
            const Translation t = TranslateProgram(program, shop, profile);
            EXPECT_TRUE(t.ok) << controller << ": " << job << "\n" << t.problem;
            EXPECT_TRUE(t.simulated) << controller << ": " << job;
            if (t.ok)
                ++proven;
            pairs += t.ok && t.boards == 2;
            if (!t.ok)
                continue;
            // One pass of the translation left out: refused.
            size_t line = 0;
            const std::string wrong = test::WithOnePassDropped(t.program, profile, shop, pick, line);
            ASSERT_FALSE(wrong.empty()) << job;
            EXPECT_FALSE(ProveTranslation(moves, wrong, profile, shop).equal)
                << controller << ": " << job << "line " << line << " left out";
        }
    }
    // Most jobs are taken; every taken one proves (the count shows the test ran them).
    EXPECT_GT(proven, 300);
    EXPECT_GT(pairs, 60);
}

// A profile file reads with the settings files' rules: a value out of its range is
// refused and the default stands, a key it does not know stops the read, junk never
// crashes it.
TEST(Translate, ProfileFilesReadAsSettingsFiles)
{
    ControllerProfile p;
    SettingsRead read = ParseControllerProfile("NAME=Shop\nUNITS=MM\nDECIMALS=9\nMAXLINE=79\nSPINDLE=0\n"
                                               "PREAMBLE=G90 G54\nTOOLCHANGE=PAUSE [a comment]\n",
                                               p);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(p.name, "shop");
    EXPECT_FALSE(p.native);
    EXPECT_TRUE(p.millimetres);
    EXPECT_EQ(p.decimals, 3);
    EXPECT_EQ(p.spindleSpeed, 18000);
    EXPECT_EQ(p.maxLineLength, 79u);
    EXPECT_EQ(p.toolChange, ToolChangeStyle::Pause);
    ASSERT_EQ(p.preamble.size(), 1u);
    EXPECT_EQ(p.preamble[0], "G90 G54");
    ASSERT_EQ(read.refused.size(), 2u);
    EXPECT_EQ(read.refused[0].lineNumber, 3);
    EXPECT_EQ(read.refused[1].lineNumber, 5);

    ControllerProfile q;
    read = ParseControllerProfile("NAME=x\nG0 X1\n", q);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.lineNumber, 2);
    read = ParseControllerProfile("NAME=x\nSPEED=1\n", q);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.reason, "unknown setting");

    std::mt19937 random(77);
    const std::string keys[] = {"UNITS=", "DECIMALS=", "MAXLINE=", "PREAMBLE=", "SAFEHEIGHT=", "DRILLTOOL=", "[", "="};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int k = std::uniform_int_distribution<int>(0, 20)(random); k > 0; --k) {
            text += keys[std::uniform_int_distribution<int>(0, 7)(random)];
            for (int c = std::uniform_int_distribution<int>(0, 12)(random); c > 0; --c)
                text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            text += '\n';
        }
        ControllerProfile r;
        ParseControllerProfile(text, r);
        EXPECT_GE(r.decimals, 3);
        EXPECT_LE(r.decimals, 6);
        EXPECT_GT(r.safeHeight, 0.0);
    }
}

// The proof's reader refuses what its controller would not run, naming the line; junk
// (a translation with bytes changed at random) never crashes it.
TEST(Translate, TheReaderRefusesWhatItsControllerCannotRun)
{
    const ControllerProfile linuxcnc = Profile("linuxcnc");
    const ControllerProfile grbl = Profile("grbl");
    const CheckShop shop;
    struct Case {
        const ControllerProfile& profile;
        const char* program;
        const char* problem;
    } cases[] = {
        {linuxcnc, "G20\nG0 X1 Y1 Z1\nM30\n", ""},
        {linuxcnc, "G0 X1 Y1 Z1\nM30\n", "Line 1 of the translation: a move before the units word"},
        {linuxcnc, "G20\nG0 X1 Y1 Z1\nG2 X2 Y2 I1\nM30\n", "Line 3 of the translation: G2 is not a code"},
        {linuxcnc, "G20\nG0 X1 Y1 Z1\nU2\nM30\n", "Line 3 of the translation: the word U"},
        {linuxcnc, "G20\nG0 X1 Y1 Z1\nM3 S100\nG1 Z0 F10\nM30\n", "Line 4 of the translation: a feed move with no tool"},
        {linuxcnc, "G20\nT1 M6\nG0 X1 Y1 Z1\nG1 Z0 F10\nM30\n", "Line 4 of the translation: a feed move with the spindle stopped"},
        {linuxcnc, "G20\nG0 X1 Y1 Z1\n", "the program has no end"},
        {linuxcnc, "G20\nM30\nG0 X1\n", "Line 3 of the translation: a line after the program's end"},
        {linuxcnc, "G20\n(open comment\nM30\n", "Line 2 of the translation: a comment without"},
        {grbl, "G21\nT1 M6\nM30\n", "Line 2 of the translation: M6: this controller changes no tools"},
        {grbl, "G21\n[note]\nM30\n", "Line 2 of the translation: the character ["},
        {grbl, "G21\nG0 X1 (a comment long enough to run past the seventy-nine characters GRBL reads)\nM30\n",
         "Line 2 of the translation: longer than the 79 characters"},
    };
    for (const Case& c : cases) {
        const ReadBack r = ReadTranslatedProgram(c.program, c.profile, shop);
        EXPECT_EQ(r.ok, std::string(c.problem).empty()) << c.program << r.problem;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.program << r.problem;
    }
    // Millimetres read back as inches: G21's 25.4 is one inch.
    const ReadBack mm = ReadTranslatedProgram("G21\nT1 M0 (Load bit 1, then resume)\nG0 X25.4 Y50.8 Z25.4\n"
                                              "M3 S1\nG1 Z12.7 F254\nM30\n",
                                              grbl, shop);
    ASSERT_TRUE(mm.ok) << mm.problem;
    ASSERT_EQ(mm.cuts.size(), 1u);
    EXPECT_TRUE(mm.cuts[0].plunge);
    EXPECT_EQ(mm.cuts[0].tool, 1);
    EXPECT_NEAR(mm.cuts[0].x1, 1.0, 1e-9);
    EXPECT_NEAR(mm.cuts[0].y1, 2.0, 1e-9);
    EXPECT_NEAR(mm.cuts[0].z1, 0.5, 1e-9);
    // 0.5 in at 10 in/min is 3 s, and one bit change of the shop's 15 s.
    EXPECT_NEAR(mm.runSeconds, 3.0 + 15.0, 1e-6);

    const std::string golden = TempDir::ReadWhole(fs::path(TORVELIX_GOLDEN_DIR) /
                                                  "translate/box-step_right_reg_reg_3_rises_drills/grbl.nc");
    std::mt19937 random(4242);
    for (int round = 0; round < 300; ++round) {
        std::string junk = golden;
        for (int k = std::uniform_int_distribution<int>(1, 8)(random); k > 0; --k)
            junk[std::uniform_int_distribution<size_t>(0, junk.size() - 1)(random)] =
                static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        for (const ControllerProfile* p : {&linuxcnc, &grbl}) {
            const ReadBack r = ReadTranslatedProgram(junk, *p, shop);
            EXPECT_TRUE(r.ok || !r.problem.empty());
        }
    }
}

// The shop's own controller.ini, and a name nobody knows.
TEST(Translate, TheShopsOwnProfileAndUnknownNames)
{
    TempDir shop;
    const fs::path golden = fs::path(TORVELIX_GOLDEN_DIR) / "open/right_reg_reg_1_rise";
    test::CopyShop(golden, shop);
    shop.write("controller.ini", "NAME=shopmill\nTITLE=Shop mill\nEXTENSION=.cnc\nUNITS=INCH\nDECIMALS=3\n"
                                 "LINENUMBERS=5\nCOMMENTS=SEMICOLON\nPOSTAMBLE=M30\n");
    const test::CliRun run = Cli({"--dir", shop.path().string(), "translate", (golden / "expected.tap").string(),
                                  "--controller", "ShopMill", "-o", (shop / "p.cnc").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(shop.read("p.cnc"));
    EXPECT_EQ(lines[0], "; Shop mill program written by TORVELIX");
    EXPECT_EQ(lines[1], "N5 G20 ; inches");
    // Every line with a code numbered by 5; comment lines are not.
    size_t coded = 0;
    for (const std::string& line : lines)
        coded += line.rfind(";", 0) != 0;
    EXPECT_EQ(lines.back(), CFormat("N%zu M30", 5 * coded));
    EXPECT_EQ(lines[2], "; Open Stringer");

    const test::CliRun unknown = Cli({"--dir", shop.path().string(), "translate",
                                      (golden / "expected.tap").string(), "--controller", "fanuc"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("No controller named fanuc"), std::string::npos) << unknown.err;
    // A program with errors is not translated, and nothing is written.
    shop.write("bad.tap", "G1 X1.000 Y1.000 F100\n");
    const test::CliRun bad = Cli({"--dir", shop.path().string(), "translate", (shop / "bad.tap").string(),
                                  "--controller", "linuxcnc"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("not translated"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(shop / "bad.ngc"));
}

// A page's Run and a batch run for another controller, chosen on the command line or in
// shop.ini: the translation takes the automatic file's place with the profile's
// extension, no job list is written (the status says so) and no scratch file stays. A shop
// that chose nothing gets the two-head program and its job list as before.
TEST(Translate, RunsForTheShopsController)
{
    TempDir shop;
    test::CopyShop(TORVELIX_EXAMPLES_DIR "/shop", shop);
    const std::vector<std::string> job = {"--dir", shop.path().string(), "open", "--type", "BOTH", "--rises", "3",
                                          "--rise", "7.5", "--run", "10"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = job;
        args.insert(args.end(), extra.begin(), extra.end());
        return Cli(args);
    };
    const test::CliRun native = with({});
    ASSERT_EQ(native.status, 0) << native.err;
    const std::string program = shop.read("stringer.tap");
    EXPECT_TRUE(fs::exists(shop / "jobs.tap"));
    fs::remove(shop / "jobs.tap");
    fs::remove(shop / "stringer.tap");

    const test::CliRun grbl = with({"--controller", "GRBL"});
    ASSERT_EQ(grbl.status, 0) << grbl.err;
    EXPECT_NE(grbl.out.find("not written for GRBL"), std::string::npos) << grbl.out;
    EXPECT_FALSE(fs::exists(shop / "jobs.tap"));
    EXPECT_FALSE(fs::exists(shop / "stringer.tap"));
    const Translation expected = TranslateProgram(program, ShopOf(shop.path()), Profile("grbl"));
    ASSERT_TRUE(expected.ok) << expected.problem;
    EXPECT_EQ(shop.read("stringer.nc"), expected.program);
    for (const auto& entry : fs::directory_iterator(shop.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".", 0), 0u) << entry.path();

    shop.write("shop.ini", "CONTROLLER=linuxcnc\r\n");
    const test::CliRun chosen = with({"-o", (shop / "mine.ngc").string()});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(shop.read("mine.ngc"), TranslateProgram(program, ShopOf(shop.path()), Profile("linuxcnc")).program);
    // The command line's choice stands over shop.ini's.
    const test::CliRun again = with({"--controller", "native", "-o", (shop / "again.tap").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(shop.read("again.tap"), program);

    const fs::path batch = fs::path(TORVELIX_GOLDEN_DIR) / "batch/miter_bullnose_one_rise_then_pair";
    TempDir layout;
    test::CopyShop(batch, layout);
    // The run marks its layout finished in the job file: a copy of it.
    fs::copy_file(batch / "job.csv", layout / "job.csv");
    const test::CliRun run = Cli({"--dir", layout.path().string(), "batch", (layout / "job.csv").string(), "--layout",
                                  "1", "--fixture", "0", "--controller", "mach", "-o", (layout / "b.tap").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Translation mach =
        TranslateProgram(TempDir::ReadWhole(batch / "expected.tap"), ShopOf(layout.path()), Profile("mach"));
    ASSERT_TRUE(mach.ok);
    EXPECT_EQ(layout.read("b.tap"), mach.program);
}

// LinuxCNC's own stand-alone interpreter reads each LinuxCNC translation whole (package
// linuxcnc-uspace; skipped where it is not installed).
TEST(Translate, LinuxcncsInterpreterReadsTheTranslationWhole)
{
    const fs::path rs274 = "/usr/bin/rs274";
    if (!fs::exists(rs274))
        GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed: the LinuxCNC translation is not "
                        "read by LinuxCNC's interpreter";
    TempDir dir;
    // A tool table with every bit the translations load (1 to 9 and the drill, 10).
    std::string table;
    for (int t = 1; t <= 10; ++t)
        table += CFormat("T%d P%d D0.250 Z0.000 ;\n", t, t);
    dir.write("tool.tbl", table);
    for (const char* name : kGoldenCases) {
        std::string folder = name;
        std::replace(folder.begin(), folder.end(), '/', '-');
        const fs::path program = fs::path(TORVELIX_GOLDEN_DIR) / "translate" / folder / "linuxcnc.ngc";
        const std::string command = CFormat("%s -t %s -g %s > %s 2>&1 < /dev/null", rs274.c_str(),
                                            (dir / "tool.tbl").c_str(), program.c_str(), (dir / "out.txt").c_str());
        const int status = std::system(command.c_str());
        const std::string output = dir.read("out.txt");
        EXPECT_EQ(status, 0) << name << "\n" << output;
        // The interpreter prints each canonical command; an error stops it with a message.
        EXPECT_EQ(output.find("error"), std::string::npos) << name << "\n" << output;
        EXPECT_NE(output.find("PROGRAM_END"), std::string::npos) << name << "\n" << output.substr(0, 2000);
        EXPECT_NE(output.find("STRAIGHT_FEED"), std::string::npos) << name;

        // LinuxCNC's own moves cut what the proof's reader read: every feed's end, a
        // plunge and its pecks back up the same hole at the hole's deepest point.
        struct End {
            double x, y, z;
        };
        std::vector<End> theirs;
        bool openHole = false;
        double px = 0.0, py = 0.0, pz = 0.0;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
            const bool traverse = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
            if (!feed && !traverse)
                continue;
            double x = 0.0, y = 0.0, z = 0.0;
            ASSERT_EQ(std::sscanf(line.c_str() + line.find('(') + 1, "%lf, %lf, %lf", &x, &y, &z), 3) << line;
            const bool vertical = std::fabs(x - px) < 1e-9 && std::fabs(y - py) < 1e-9;
            if (feed && vertical) {
                if (openHole && !theirs.empty()) {
                    theirs.back().z = std::min(theirs.back().z, z);
                } else if (z < pz) {
                    theirs.push_back({x, y, z});
                    openHole = true;
                }
            } else if (feed) {
                theirs.push_back({x, y, z});
                openHole = false;
            } else if (!vertical) {
                openHole = false;
            }
            px = x;
            py = y;
            pz = z;
        }
        const ReadBack ours = ReadTranslatedProgram(TempDir::ReadWhole(program), Profile("linuxcnc"), CheckShop{});
        ASSERT_TRUE(ours.ok) << ours.problem;
        ASSERT_EQ(theirs.size(), ours.cuts.size()) << name;
        for (size_t i = 0; i < theirs.size(); ++i) {
            EXPECT_NEAR(theirs[i].x, ours.cuts[i].x1, 1e-4) << name << " cut " << i;
            EXPECT_NEAR(theirs[i].y, ours.cuts[i].y1, 1e-4) << name << " cut " << i;
            EXPECT_NEAR(theirs[i].z, ours.cuts[i].z1, 1e-4) << name << " cut " << i;
        }
    }
}

} // namespace
} // namespace torvelix
