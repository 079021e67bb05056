/*
 * Checks the reading and writing of stringer.ini against StringerSettings. A table of ReadCase
 * entries drives one parameterised test, which writes each text to a temporary directory, reads it
 * back and inspects the record, even after a failed read. The write tests then cover the other
 * direction: a full record must survive a round trip, and a sparse one must match an expected text
 * byte for byte. Together they fix the key letters, the units of each bit size, the limits on list
 * lengths and the defaults.
 */
#include "settings/StringerFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

using test::TempDir;

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string file;
    bool ok;
    // The line, counted from 1, where the read must stop; it is compared only when ok is false.
    int failLine;
    // May be null when the outcome alone matters, as in FixtureWithoutName.
    std::function<void(const StringerSettings&)> check;
};

// Carries no state of its own; each case gets a new directory and record inside the test body.
class StringerRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StringerRead, GivesTheRecordAndTheOutcome)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    dir.write("stringer.ini", c.file);
    StringerSettings settings;
    SettingsRead read = ReadStringerFile(dir.path(), settings);
    EXPECT_EQ(read.ok, c.ok);
    if (!c.ok) {
        EXPECT_EQ(read.lineNumber, c.failLine);
    }
    // Calling an empty std::function would throw, hence the test first. The check also runs for
    // failed reads, to show which earlier lines were kept.
    if (c.check)
        c.check(settings);
}

std::string Materials(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "material=n\"M" + std::to_string(i) + "\" w11.25 t1.5\r\n";
    return text;
}

// Like Materials, one entry per line; the u2 is the value the over-limit case looks for in the
// first fixture kept.
std::string Fixtures(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "fixture=n\"F" + std::to_string(i) + "\" x1 u2 y3\r\n";
    return text;
}

// Expands the table into one test per case. The closing lambda supplies the readable names in
// place of gtest's plain indexes.
INSTANTIATE_TEST_SUITE_P(
    Lines, StringerRead,
    ::testing::Values(
        ReadCase{"BannerAndSectionsOnly", "[STRINGER SETTINGS]\n[Materials]\n\n[Pins]\n[Fixtures]\n",
                 true, 0,
                 [](const StringerSettings& s) { EXPECT_EQ(s, StringerSettings{}); }},
        ReadCase{"MaterialWithQuotedName", "material=n\"Oak 2x12\" w11.25 t1.5\n", true, 0,
                 [](const StringerSettings& s) {
                     // ASSERT leaves only this lambda, which is enough to keep the indexing below
                     // from running on an empty list.
                     ASSERT_EQ(s.materials.size(), 1u);
                     Material expected;
                     // The name is read into capitals. Comparing the whole record also proves that
                     // the x inside the quotes is not taken for the drill letter: that would have
                     // set drill to a value other than its default.
                     expected.name = "OAK 2X12";
                     expected.width = 11.25f;
                     expected.thickness = 1.5f;
                     EXPECT_EQ(s.materials[0], expected);
                 }},
        ReadCase{"MaterialEveryLetter",
                 "material=n\"A\" w1 t2 l3 s4 p5 f6 c7 m8 v9 o10 d11 a12 x1 z13\n", true, 0,
                 [](const StringerSettings& s) {
                     ASSERT_EQ(s.materials.size(), 1u);
                     const Material& m = s.materials[0];
                     // Nearly every letter has its own number, so two swapped fields would show.
                     // Only x repeats one, the 1 of w, because drill is a flag. The pairs worth
                     // knowing are l for finishedThickness, s for skin, v for mitrePasses, a for
                     // noseFeed and z for verticalFeed.
                     EXPECT_EQ(m.width, 1.0f);
                     EXPECT_EQ(m.thickness, 2.0f);
                     EXPECT_EQ(m.finishedThickness, 3.0f);
                     EXPECT_EQ(m.skin, 4.0f);
                     EXPECT_EQ(m.cutoffPasses, 5);
                     EXPECT_EQ(m.routingFeed, 6);
                     EXPECT_EQ(m.cutoffFeed, 7);
                     EXPECT_EQ(m.mitreFeed, 8);
                     EXPECT_EQ(m.mitrePasses, 9);
                     EXPECT_EQ(m.offsetPasses, 10);
                     EXPECT_EQ(m.drillPecks, 11);
                     EXPECT_EQ(m.noseFeed, 12);
                     EXPECT_EQ(m.drill, 1);
                     EXPECT_EQ(m.verticalFeed, 13);
                 }},
        ReadCase{"MaterialWithoutName", "material= w11.25\n", false, 1,
                 [](const StringerSettings& s) { EXPECT_TRUE(s.materials.empty()); }},
        ReadCase{"FixtureWithoutName", "fixture=x1\n", false, 1, nullptr},
        ReadCase{"TwentyMaterialsAccepted", Materials(20), true, 0,
                 [](const StringerSettings& s) {
                     // Twenty is the most the list takes, so the last entry sits at index 19 and
                     // is M19.
                     ASSERT_EQ(s.materials.size(), 20u);
                     EXPECT_EQ(s.materials[19].name, "M19");
                 }},
        ReadCase{"TwentyFirstMaterialFails", Materials(21), false, 21,
                 [](const StringerSettings& s) { EXPECT_EQ(s.materials.size(), 20u); }},
        ReadCase{"TwentyFirstFixtureFails", Fixtures(21), false, 21,
                 [](const StringerSettings& s) {
                     // The entry over the limit fails the read but does not disturb the twenty
                     // already stored.
                     ASSERT_EQ(s.fixtures.size(), 20u);
                     EXPECT_EQ(s.fixtures[0].u, 2.0f);
                 }},
        ReadCase{"BareToolLetterIsZero", "boxroute=d0.5 t a45\n", true, 0,
                 [](const StringerSettings& s) {
                     // The file gives a diameter, so d0.5 is stored as 0.25. A "t" with no digits
                     // reads as tool 0 and must not swallow the a45 after it.
                     EXPECT_EQ(s.bits.boxRouteRadius, 0.25f);
                     EXPECT_EQ(s.bits.boxRouteTool, 0);
                     EXPECT_EQ(s.bits.boxRouteAngle, 45.0f);
                 }},
        ReadCase{"DiametersHalvedRadiiKept",
                 "cutoff=d1.0 t2\nmiter=d0.75 t4\nopenriseroute=d0.25 t5 c0.375 l6\n"
                 "miterrise=r0.5 t7 c1.0 l8\nopen=v0.25 t9\n",
                 true, 0,
                 [](const StringerSettings& s) {
                     // Whether a size is halved depends on the key, not on the letter. cutoff d1.0
                     // becomes 0.5 and miter d0.75 becomes 0.375, but openriseroute d0.25 stays
                     // 0.25. miterrise halves both r0.5 and c1.0, while open keeps v0.25 as it is.
                     EXPECT_EQ(s.bits.cutoffRadius, 0.5f);
                     EXPECT_EQ(s.bits.cutoffTool, 2);
                     EXPECT_EQ(s.bits.miterRadius, 0.375f);
                     EXPECT_EQ(s.bits.openRiseStepRadius, 0.25f);
                     EXPECT_EQ(s.bits.openRiseCutoffRadius, 0.375f);
                     EXPECT_EQ(s.bits.openRiseCutoffTool, 6);
                     EXPECT_EQ(s.miterRisePage.routerRadius, 0.25f);
                     EXPECT_EQ(s.miterRisePage.cutoffRadius, 0.5f);
                     EXPECT_EQ(s.miterRisePage.cutoffTool, 8);
                     EXPECT_EQ(s.openPage.bitRadius, 0.25f);
                     EXPECT_EQ(s.openPage.tool, 9);
                 }},
        ReadCase{"PinsByFourCharacters", "pins2=f1\n", true, 0,
                 [](const StringerSettings& s) {
                     // The key pins2 is accepted as pins. The line has no d, so safeDistance keeps
                     // its default of 1.
                     EXPECT_EQ(s.pins.first, 1.0f);
                     EXPECT_EQ(s.pins.safeDistance, 1.0f);
                 }},
        ReadCase{"PathAcceptedAndIgnored", "path=c:\\old\\place\nclearance=0.5\n", true, 0,
                 [](const StringerSettings& s) { EXPECT_EQ(s.clearance, 0.5f); }},
        ReadCase{"UnknownKeyEndsTheRead", "clearance=0.5\nwidget=3\ntopcutwidth=2\n", false, 2,
                 [](const StringerSettings& s) {
                     EXPECT_EQ(s.clearance, 0.5f);
                     EXPECT_EQ(s.topCutWidth, 0.0f);
                 }},
        ReadCase{"BoxConfigAndShortRise",
                 "boxconfig=t1 g0.0625 j0.125 p0.5 s0.75 r0.1 o0.2 n1.125 w7 m1\n"
                 "boxconfig2=c1 s7 a0.0625\n",
                 true, 0,
                 [](const StringerSettings& s) {
                     // The two keys share their first nine characters and must still be told
                     // apart: s is 0.75 on the boxconfig line but sets shortRiseBelow to 7 on
                     // boxconfig2.
                     EXPECT_EQ(s.box.treadThickness, 1.0f);
                     EXPECT_EQ(s.box.treadGap, 0.0625f);
                     EXPECT_EQ(s.box.noseOverhang, 1.125f);
                     EXPECT_EQ(s.box.wedgeAngle, 7.0f);
                     EXPECT_EQ(s.box.drillSwitch, 1);
                     EXPECT_EQ(s.box.useShortRiseCorrection, 1);
                     EXPECT_EQ(s.box.shortRiseBelow, 7.0f);
                     EXPECT_EQ(s.box.shortRiseAmount, 0.0625f);
                 }},
        ReadCase{"RememberedPages",
                 "box=s1 m2 f3 r1 b4 c2 o0.25 h0.125 t2 e1 p14 u10.5 i7.25\n"
                 "openrise=t1.5 r0.25 n1.25 o0.5 m1 s9 u11 i7 g2 l1 f2 p1 b2\n",
                 true, 0,
                 [](const StringerSettings& s) {
                     // On the box line p is the number of rises, u the run and i the rise height,
                     // while e sets centreCut and c the cut type.
                     EXPECT_EQ(s.boxPage.stringerType, 1);
                     EXPECT_EQ(s.boxPage.bottomCut, 4);
                     EXPECT_EQ(s.boxPage.cutType, 2);
                     EXPECT_EQ(s.boxPage.centreCut, 1);
                     EXPECT_EQ(s.boxPage.rises, 14);
                     EXPECT_EQ(s.boxPage.run, 10.5f);
                     EXPECT_EQ(s.boxPage.riseHeight, 7.25f);
                     EXPECT_EQ(s.openRisePage.noseLength, 1.25f);
                     EXPECT_EQ(s.openRisePage.material, 1);
                     EXPECT_EQ(s.openRisePage.bottomCut, 2);
                 }},
        ReadCase{"DrillLineKeepsMaterialFlags",
                 "material=n\"A\" x0\nmaterial=n\"B\" x1\ndrill=d0.75 m1\nbox=m1\n", true, 0,
                 [](const StringerSettings& s) {
                     // The drill depth is stored as given, not halved. The m1 on the drill line
                     // must not spread to the materials, whose flags come from their own x
                     // letters: 0 for A and 1 for B.
                     EXPECT_EQ(s.bits.drillDepth, 0.75f);
                     EXPECT_EQ(s.materials[0].drill, 0);
                     EXPECT_EQ(s.materials[1].drill, 1);
                 }},
        ReadCase{"LongMaterialLineComesBackWhole",
                 "material=n\"2X12 SOUTHERN YELLOW PINE\"  w11.250 t1.500 l1.500 s0.000 p2 f250 "
                 "c250 m250 v1 o1 d3 a250 x1 z100\n",
                 true, 0,
                 [](const StringerSettings& s) {
                     ASSERT_EQ(s.materials.size(), 1u);
                     // x and z close the line, so these two values would be lost first if a long
                     // line were cut short.
                     EXPECT_EQ(s.materials[0].drill, 1);
                     EXPECT_EQ(s.materials[0].verticalFeed, 100);
                 }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Fills every group with values that survive the file's rounding. Most numbers go out with three
// decimals, so 0.1875 fits only where a radius is written doubled, as 0.375. Material names are in
// capitals because the reader returns them that way. The initialisers are positional, so a field
// added or moved in one of these structs shifts the values here.
StringerSettings SampleSettings()
{
    StringerSettings s;
    s.materials.push_back({"OAK 2X12", 11.25f, 1.5f, 1.375f, 0.0f, 250, 120, 200, 150, 60, 2, 1, 1,
                           3, 0});
    s.materials.push_back({"POPLAR 5/4", 11.25f, 1.063f, 1.0f, 0.02f, 300, 150, 250, 180, 80, 1,
                           2, 0, 2, 1});
    s.fixtures.push_back({"LEFT SIDE", 2.5f, 0.0f, 4.0f, 0.0f, 0.0f, 0, 1});
    s.fixtures.push_back({"RIGHT SIDE", 0.0f, 57.5f, 4.0f, 0.0f, 0.0f, 1, 1});
    s.fixtures.push_back({"BOTH SIDES", 2.5f, 57.5f, 4.0f, -0.01f, -0.01f, 0, 1});
    s.pins = {6.0f, 30.0f, 24.0f, 1.5f};
    s.bits = {0.25f, 1, 45.0f, 0.1875f, 2, 0.25f, 3, 0.125f, 4, 0.375f, 5, 0.625f};
    // The last value, 0.03125, needs five decimals; it survives because shortRiseAmount is written
    // with six.
    s.box = {1.063f, 0.063f, 0.125f, 0.5f, 0.75f, 0.063f, 0.375f, 1.125f, 7.0f, 0, 1, 6.5f,
             0.03125f};
    s.boxPage = {0, 1, 2, 1, 3, 2, 0.25f, 0.125f, 2, 1, 14, 10.25f, 7.375f};
    s.openRisePage = {1.5f, 0.25f, 1.25f, 0.5f, 1, 9, 11.0f, 7.0f, 2, 1, 2, 1, 2};
    s.miterRisePage = {0.25f, 6, 0.1875f, 7, 12, 10.5f, 7.5f, 1, 0, 1, 3, 2};
    s.openPage = {0.25f, 3, 13, 10.0f, 7.25f, 2, 1, 0, 1, 2};
    s.clearance = 0.5f;
    s.topCutWidth = 3.5f;
    return s;
}

TEST(StringerWrite, RoundTripGivesTheSameRecord)
{
    TempDir dir;
    const StringerSettings written = SampleSettings();
    ASSERT_TRUE(WriteStringerFile(dir.path(), written));
    StringerSettings read;
    ASSERT_TRUE(ReadStringerFile(dir.path(), read).ok);
    // Comparing group by group lets a failure name the part that differs. The whole-record
    // comparison at the end also takes in clearance and topCutWidth, which belong to no group.
    EXPECT_EQ(read.materials, written.materials);
    EXPECT_EQ(read.fixtures, written.fixtures);
    EXPECT_EQ(read.pins, written.pins);
    EXPECT_EQ(read.bits, written.bits);
    EXPECT_EQ(read.box, written.box);
    EXPECT_EQ(read.boxPage, written.boxPage);
    EXPECT_EQ(read.openRisePage, written.openRisePage);
    EXPECT_EQ(read.miterRisePage, written.miterRisePage);
    EXPECT_EQ(read.openPage, written.openPage);
    EXPECT_EQ(read, written);
}

TEST(StringerWrite, KnownRecordIsWrittenByteExact)
{
    // Only a few fields are set, so the rest of the expected text records the defaults, such as
    // d1.000 for the pins and s6.5000 on the boxconfig2 line.
    StringerSettings s;
    Material oak;
    oak.name = "OAK 2X12";
    oak.width = 11.25f;
    oak.thickness = 1.5f;
    s.materials.push_back(oak);
    s.fixtures.push_back({"LEFT", 2.5f, 0.0f, 4.0f, 0.0f, 0.0f, 0, 1});
    s.bits.boxRouteRadius = 0.25f; // tool 0: a bare "t"
    s.bits.cutoffRadius = 0.5f;
    s.bits.cutoffTool = 2;
    s.bits.openRiseStepRadius = 0.25f;
    s.bits.miterRadius = 0.375f;
    s.box.shortRiseAmount = 0.0625f;
    // Written as r0.500 because miterrise holds diameters, while the equal bitRadius of the open
    // page goes out unchanged as v0.250.
    s.miterRisePage.routerRadius = 0.25f;
    s.openPage.bitRadius = 0.25f;
    s.openPage.tool = 3;
    s.clearance = 0.5f;

    // Spacing and line ends count as well: two blanks follow a quoted name, every line ends in CR
    // LF, and only boxroute shows tool 0 as a bare "t", the other keys writing t0.
    const std::string expected =
        "[STRINGER SETTINGS]\r\n"
        "[Materials]\r\n"
        "material=n\"OAK 2X12\"  w11.250 t1.500 l0.000 s0.000 p0 f0 c0 m0 v0 o0 d0 a0 x0 z0\r\n"
        "\r\n[Pins]\r\n"
        "pins=f0.000 b0.000 s0.000 d1.000\r\n"
        "\r\n[Fixtures]\r\n"
        "fixture=n\"LEFT\"  x2.500 u0.000 y4.000 z0.000 w0.000 l0 r1\r\n"
        "\r\n[Bits]\r\n"
        "boxroute=d0.500 t a0.000\r\n"
        "cutoff=d1.000 t2\r\n"
        "openriseroute=d0.250 t0 c0.000 l0\r\n"
        "miter=d0.750 t0\r\n"
        "drill=d0.000 m0\r\n"
        "\r\n[Box Stringers]\r\n"
        "boxconfig=t0.000 g0.000 j0.000 p0.000 s0.000 r0.000 o0.000 n0.000 w0.000 m0\r\n"
        "boxconfig2=c0 s6.5000 a0.062500\r\n"
        "box=s0 m0 f0 r0 b0 c0 o0.000 h0.000 t0 e0 p0 u0.000 i0.000\r\n"
        "\r\n[Open Rise Stringer]\r\n"
        "openrise=t0.000 r0.000 n0.000 o0.000 m0 s0 u0.000 i0.000 g0 l0 f0 p0 b0\r\n"
        "miterrise=r0.500 t0 c0.000 l0 s0 u0.000 i0.000 g0 m0 f0 p0 b0\r\n"
        "open=v0.250 t3 s0 u0.000 i0.000 g0 m0 f0 p0 b0\r\n"
        "\r\n[Cut Info]\r\n"
        "clearance=0.500\r\n"
        "topcutwidth=0.000\r\n";
    // Goes through the file rather than the formatter, so the line ends on disk are compared too.
    TempDir dir;
    ASSERT_TRUE(WriteStringerFile(dir.path(), s));
    EXPECT_EQ(dir.read("stringer.ini"), expected);
}

// The m on the drill line is not a setting of its own: it is looked up from the material that the
// box page points to by index.
TEST(StringerWrite, DrillLineCarriesTheBoxMaterialsFlag)
{
    StringerSettings s = SampleSettings();
    s.boxPage.material = 1; // POPLAR 5/4, drill flag 1
    // The newline in the search text pins the end of the flag, so m1 cannot match a longer number.
    // It is a bare LF here, where the file on disk has CR LF.
    EXPECT_NE(FormatStringerFile(s).find("drill=d0.625 m1\n"), std::string::npos);
    // The sample has two materials, indexes 0 and 1, so 7 is out of range and the flag must fall
    // back to 0.
    s.boxPage.material = 7; // names no material
    EXPECT_NE(FormatStringerFile(s).find("drill=d0.625 m0\n"), std::string::npos);
}

} // namespace
} // namespace torvelix
