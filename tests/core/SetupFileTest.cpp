/*
 * Checks how the machine setup is read from and written to setup.ini in a temporary folder. A
 * table of small files covers the reader: each goes through ReadSetupFile into a default record,
 * and the outcome and the resulting fields are compared. The writer is checked by reading its
 * output back and by comparing the exact bytes for a default record. The last tests follow a
 * password from plain text in the file to the digest that is kept and written.
 */
#include "settings/Password.h"
#include "settings/SetupFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

using test::TempDir;

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique within the table and consist
    // of letters, digits and underscores, as googletest requires.
    const char* name;
    std::string file;
    bool ok;
    // Counts from 1 and includes blank and section lines. It is compared only for a failed read,
    // so successful cases put 0 here.
    int failLine; // when !ok
    // May be empty, as in the case that passes nullptr; then only the outcome is checked.
    std::function<void(const MachineSetup&)> check;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SetupRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SetupRead, GivesTheRecordAndTheOutcome)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    dir.write("setup.ini", c.file);
    // Starts with the default values. The reader changes only what the file names, which is why a
    // case can expect defaults for everything its text leaves out.
    MachineSetup setup;
    SettingsRead read = ReadSetupFile(dir.path(), setup);
    EXPECT_EQ(read.ok, c.ok);
    if (!c.ok) {
        EXPECT_EQ(read.lineNumber, c.failLine);
    }
    // Also runs after a failed read, because the lines before the bad one have already been stored
    // and the cases check that.
    if (c.check)
        c.check(setup);
}

const MachineSetup kDefaults;

// Each case isolates one rule of the format. Some show it by the value alone: X1.5E2 reads as 1.5,
// because the number ends at the E and no exponent is applied.
INSTANTIATE_TEST_SUITE_P(
    Lines, SetupRead,
    ::testing::Values(
        ReadCase{"EmptyFile", "", true, 0, [](const MachineSetup& s) { EXPECT_EQ(s, kDefaults); }},
        ReadCase{"OnlyBracketsAndBlanks", "[SECTION]\r\n\r\n   \r\n[ANOTHER]\n", true, 0,
                 [](const MachineSetup& s) { EXPECT_EQ(s, kDefaults); }},
        ReadCase{"BlankBeforeEqualsIsUnrecognised", "LASTPAGE=2\ntable = 1\nVAC=1\n", false, 2,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.lastPage, 2); // read before the bad line
                     EXPECT_EQ(s.vac, 0);      // not reached
                 }},
        ReadCase{"KeyCaseIgnoredOnlyXAndY", "table=x1 y2\n", true, 0,
                 [](const MachineSetup& s) {
                     // Key and axis letters are accepted in lower case. W, H and B are not on the
                     // line and so keep 50, 50 and 1.
                     EXPECT_FLOAT_EQ(s.tableX, 1.0f);
                     EXPECT_FLOAT_EQ(s.tableY, 2.0f);
                     EXPECT_FLOAT_EQ(s.tableW, 50.0f);
                     EXPECT_FLOAT_EQ(s.tableH, 50.0f);
                     EXPECT_FLOAT_EQ(s.tableB, 1.0f);
                 }},
        ReadCase{"CommentAfterBracket", "TABLE=W60 X-2.5 [note\n", true, 0,
                 [](const MachineSetup& s) {
                     // The letters may come in any order, here W before X, and the text from the
                     // bracket on is ignored.
                     EXPECT_FLOAT_EQ(s.tableW, 60.0f);
                     EXPECT_FLOAT_EQ(s.tableX, -2.5f);
                     EXPECT_FLOAT_EQ(s.tableY, 0.0f);
                     EXPECT_FLOAT_EQ(s.tableH, 50.0f);
                 }},
        ReadCase{"ExponentIsNotALetter", "TABLE=X1.5E2\n", true, 0,
                 [](const MachineSetup& s) { EXPECT_FLOAT_EQ(s.tableX, 1.5f); }},
        ReadCase{"Base0Integers", "LASTPAGE=0x3\nRUNACTION=010\nVAC=0X1\n", true, 0,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.lastPage, 3);
                     // A leading 0 makes the number octal, so 010 is 8, and 0x makes it
                     // hexadecimal. The machine type does not follow this: the next case reads the
                     // same 010 as 10.
                     EXPECT_EQ(s.runAction, 8);
                     EXPECT_EQ(s.vac, 1);
                 }},
        ReadCase{"MachineTypeIsDecimal", "MACHINETYPE=010\n", true, 0,
                 [](const MachineSetup& s) { EXPECT_EQ(s.machineType, 10); }},
        ReadCase{"UnknownKeyEndsTheRead", "APPNAME=SHOP\nFOO=1\nLASTPAGE=4\n", false, 2,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.appName, "SHOP");
                     // The line after the unknown key is not read, so the 4 never arrives and the
                     // default 0 stays.
                     EXPECT_EQ(s.lastPage, 0);
                 }},
        ReadCase{"SectionAndBlankLinesAreSkipped", "[MACHINE SETUP]\n  \n\nLASTPAGE=4\n", true, 0,
                 [](const MachineSetup& s) { EXPECT_EQ(s.lastPage, 4); }},
        ReadCase{"TextThatIsNoSettingIsRefused", "LASTPAGE=4\nFOO 1\nVAC=1\n", false, 2,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.lastPage, 4);
                     // "FOO 1" has no equals sign and is neither blank nor a section, so it ends
                     // the read just as an unknown key does.
                     EXPECT_EQ(s.vac, MachineSetup{}.vac);
                 }},
        ReadCase{"CommandCutAtBracket", "STARTCOMMAND=M7 [coolant]\nENDCOMMAND= m9\n", true, 0,
                 [](const MachineSetup& s) {
                     // Only the text from the bracket on is dropped. The blank before it stays
                     // part of the command.
                     EXPECT_EQ(s.startCommand, "M7 ");
                     EXPECT_EQ(s.endCommand, " M9"); // blanks after "=" are kept
                 }},
        ReadCase{"LeadingTabIsUnrecognised", "\tLASTPAGE=1\n", false, 1, nullptr},
        ReadCase{"TabsInsideBecomeBlanks", "TABLE=X1\tY2\nVACZONE1L=M64\tP1\n", true, 0,
                 [](const MachineSetup& s) {
                     // A tab inside a line separates values as a blank does, and in a command it
                     // is stored as a blank. At the start of a line it is not skipped, as the case
                     // before shows.
                     EXPECT_FLOAT_EQ(s.tableY, 2.0f);
                     EXPECT_EQ(s.vacZoneLeft[0], "M64 P1");
                 }},
        ReadCase{"TextValuesUpperCaseFoldersKeepCase",
                 "APPNAME=Stair Shop\nAUTORUNPATH=/home/shop/Jobs\nCONTROLLERPATH=c:\\cnc\\out\n"
                 "INSTALLPATH=/opt/Torvelix\nLEFTVACOFF=m65 p0\n",
                 true, 0,
                 [](const MachineSetup& s) {
                     // The name and the commands are turned to upper case. Folders are kept as
                     // written, since on many file systems a change of case would name another
                     // folder.
                     EXPECT_EQ(s.appName, "STAIR SHOP");
                     EXPECT_EQ(s.autorunPath, "/home/shop/Jobs");
                     EXPECT_EQ(s.controllerPath, "c:\\cnc\\out");
                     EXPECT_EQ(s.installPath, "/opt/Torvelix");
                     EXPECT_EQ(s.leftVacOff, "M65 P0");
                 }},
        ReadCase{"ColoursUnboundedAndPartial", "ROUTE=R300 B7\nMITER=G-1\n", true, 0,
                 [](const MachineSetup& s) {
                     // 300 is stored although it exceeds 255. Green is not given and keeps its
                     // default of 0.
                     EXPECT_EQ(s.routeColor, (Rgb{300, 0, 7}));
                     // Only green is on the line, so red 164 and blue 109 are the defaults, and -1
                     // is stored as read.
                     EXPECT_EQ(s.miterColor, (Rgb{164, -1, 109}));
                 }},
        ReadCase{"EveryVacuumZoneKey",
                 "VACZONE1L=A\nVACZONE1R=B\nVACZONE2L=C\nVACZONE2R=D\nVACZONE3L=E\n"
                 "VACZONE3R=F\nVACZONE4L=G\nVACZONE4R=H\nRIGHTVACOFF=I\n",
                 true, 0,
                 [](const MachineSetup& s) {
                     // Zones 1 to 4 map to indexes 0 to 3, with L and R choosing the array. The
                     // file alternates the sides, so mixed-up keys would show as letters in the
                     // wrong places.
                     EXPECT_EQ(s.vacZoneLeft, (std::array<std::string, 4>{"A", "C", "E", "G"}));
                     EXPECT_EQ(s.vacZoneRight, (std::array<std::string, 4>{"B", "D", "F", "H"}));
                     EXPECT_EQ(s.rightVacOff, "I");
                 }},
        ReadCase{"AxisSettings",
                 "HOMEAXISSETTINGS=X-14 U76\nENDAXISSETTINGS=U61 Y170\nFLOORALLOWANCE=0.75\n",
                 true, 0,
                 [](const MachineSetup& s) {
                     EXPECT_FLOAT_EQ(s.homeX, -14.0f);
                     EXPECT_FLOAT_EQ(s.homeU, 76.0f);
                     // X is missing from the line and keeps its default, while U and Y are read
                     // although U comes first.
                     EXPECT_FLOAT_EQ(s.endX, 0.0f);
                     EXPECT_FLOAT_EQ(s.endY, 170.0f);
                     EXPECT_FLOAT_EQ(s.endU, 61.0f);
                     EXPECT_FLOAT_EQ(s.floorAllowance, 0.75f);
                 }},
        ReadCase{"LongFolderComesBackWhole",
                 "CONTROLLERPATH=/home/operator/stair-shop/controllers/left-table/programs/"
                 "incoming/today\nLASTPAGE=2\n",
                 true, 0,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.controllerPath, "/home/operator/stair-shop/controllers/left-table/"
                                                 "programs/incoming/today");
                     // The setting after the long line must still be found, so no remainder of the
                     // folder may be taken for a line of its own.
                     EXPECT_EQ(s.lastPage, 2);
                 }},
        ReadCase{"NumbersHaveNoBounds", "LASTPAGE=9\nUSEYPOS=99999999999\n", true, 0,
                 [](const MachineSetup& s) {
                     EXPECT_EQ(s.lastPage, 9);
                     // 99999999999 does not fit into a 32-bit int and is held at its largest value
                     // instead of wrapping round or failing the read.
                     EXPECT_EQ(s.useYPos, 2147483647);
                 }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A record for the round trip. Its numbers differ from the defaults, so a setting that the writer
// omits or the reader ignores comes back with the default value and breaks the comparison.
MachineSetup SampleSetup()
{
    MachineSetup s;
    s.autorunPath = "/srv/cnc/Jobs";
    s.installPath = "/opt/torvelix";
    s.controllerPath = "/srv/cnc/Controller";
    s.machineType = 2;
    s.runAction = 1;
    // Measures are written with three decimals, so the values here need no more than that.
    // Something like 0.0625 would come back changed.
    s.tableX = 0.5f;
    s.tableY = -1.25f;
    s.tableW = 60.0f;
    s.tableH = 180.0f;
    s.tableB = 2.0f;
    s.endX = 1.0f;
    s.endY = 170.0f;
    s.endU = 59.5f;
    s.floorAllowance = 0.875f;
    // Has to be upper case, as do the commands below, because the reader changes such text to
    // upper case and "Stair Shop" would not compare equal.
    s.appName = "STAIR SHOP";
    s.startCommand = "M7";
    s.endCommand = "M9";
    s.usePassword = 1;
    s.useYPos = 1;
    s.printLabels = 1;
    s.homeX = -14.0f;
    s.homeU = 74.0f;
    s.vac = 1;
    // Eight different commands, so that two exchanged zone keys cannot cancel out unnoticed.
    s.vacZoneLeft = {"M64 P1", "M64 P2", "M64 P3", "M64 P4"};
    s.vacZoneRight = {"M64 P5", "M64 P6", "M64 P7", "M64 P8"};
    s.leftVacOff = "M65 P1";
    s.rightVacOff = "M65 P5";
    s.materialColor = {1, 2, 3};
    s.borderColor = {4, 5, 6};
    s.cutoffColor = {7, 8, 9};
    s.routeColor = {10, 11, 12};
    s.miterColor = {13, 14, 15};
    s.lastPage = 3;
    // Must be a digest already. The reader replaces a plain password with its digest, and the
    // record read back would then differ from this one.
    s.password = DigestPassword("oak");
    return s;
}

TEST(SetupWrite, RoundTripGivesTheSameRecord)
{
    TempDir dir;
    const MachineSetup written = SampleSetup();
    ASSERT_TRUE(WriteSetupFile(dir.path(), written));
    // Begins with defaults, so the values compared below can only have come from the file.
    MachineSetup read;
    ASSERT_TRUE(ReadSetupFile(dir.path(), read).ok);
    EXPECT_EQ(read, written);
}

// Fixes the layout of the file: order of the keys, section lines, three decimals and CR LF at the
// end of each line. Empty texts are still written with their key, as in "STARTCOMMAND=".
TEST(SetupWrite, DefaultsAreWrittenByteExact)
{
    MachineSetup s;
    // The folders are set by hand so that the expected text does not depend on what a default
    // record holds for them.
    s.autorunPath = "/shop";
    s.installPath = "/shop";
    s.controllerPath = "/shop";
    const std::string expected =
        "[MACHINE SETUP]\r\n"
        "TABLE=X0.000 Y0.000 W50.000 H50.000 B1.000\r\n"
        "AUTORUNPATH=/shop\r\n"
        "RUNACTION=0\r\n"
        "INSTALLPATH=/shop\r\n"
        "CONTROLLERPATH=/shop\r\n"
        "FLOORALLOWANCE=1.000\r\n"
        "HOMEAXISSETTINGS=X-15.000 U75.000\r\n"
        "ENDAXISSETTINGS=X0.000 Y180.000 U60.500\r\n"
        "MACHINETYPE=0\r\n"
        "[USER DEFINED APPLICATION NAME]\r\n"
        "APPNAME=TORVELIX\r\n"
        "[USER DEFINED LINE COLORS]\r\n"
        "MATERIAL=R0 G0 B0\r\n"
        "BORDER=R134 G19 B163\r\n"
        "CUTOFF=R255 G0 B0\r\n"
        "ROUTE=R0 G0 B255\r\n"
        "MITER=R164 G38 B109\r\n"
        "STARTCOMMAND=\r\n"
        "ENDCOMMAND=\r\n"
        "LASTPAGE=0\r\n"
        "USEPASSWORD=0\r\n"
        "PASSWORD=\r\n"
        "USEYPOS=0\r\n"
        "PRINTLABELS=0\r\n"
        "VAC=0\r\n"
        "VACZONE1L=\r\n"
        "VACZONE1R=\r\n"
        "VACZONE2L=\r\n"
        "VACZONE2R=\r\n"
        "VACZONE3L=\r\n"
        "VACZONE3R=\r\n"
        "VACZONE4L=\r\n"
        "VACZONE4R=\r\n"
        "LEFTVACOFF=\r\n"
        "RIGHTVACOFF=\r\n";
    TempDir dir;
    ASSERT_TRUE(WriteSetupFile(dir.path(), s));
    EXPECT_EQ(dir.read("setup.ini"), expected);
}

// A plain password is replaced while it is being read, so the record and the next file written
// from it hold the digest alone.
TEST(SetupPassword, PlainValueOfAnEarlierVersionBecomesItsDigest)
{
    TempDir dir;
    dir.write("setup.ini", "USEPASSWORD=1\r\nPASSWORD=Treads\r\n");
    MachineSetup setup;
    ASSERT_TRUE(ReadSetupFile(dir.path(), setup).ok);
    EXPECT_TRUE(IsPasswordDigest(setup.password));
    // The search uses capitals because the reader turns text values to upper case; a password left
    // plain would most likely appear in that form.
    EXPECT_EQ(setup.password.find("TREADS"), std::string::npos);
    EXPECT_TRUE(CheckPassword("treads", setup.password));

    // What is written at exit holds the digest only, on a line the reader takes whole.
    ASSERT_TRUE(WriteSetupFile(dir.path(), setup));
    const std::string text = dir.read("setup.ini");
    EXPECT_EQ(text.find("TREADS"), std::string::npos);
    // "USEPASSWORD=1" contains "PASSWORD=" too. Including the first characters of the digest makes
    // the search skip that line and find the right one.
    const size_t at = text.find("PASSWORD=$A2$");
    ASSERT_NE(at, std::string::npos);
    // The difference is the length of the whole line, key included and line end excluded. Were
    // there no CR, find would return npos and the huge difference would fail the check.
    EXPECT_LE(text.find('\r', at) - at, 78u);

    MachineSetup again;
    ASSERT_TRUE(ReadSetupFile(dir.path(), again).ok);
    EXPECT_EQ(again.password, setup.password); // a digest is not digested twice
}

// An empty value has to stay empty instead of becoming the digest of an empty text, since an empty
// string is what marks a setup without a password.
TEST(SetupPassword, EmptyValueMeansNoPassword)
{
    TempDir dir;
    dir.write("setup.ini", "PASSWORD=\n");
    MachineSetup setup;
    ASSERT_TRUE(ReadSetupFile(dir.path(), setup).ok);
    EXPECT_TRUE(setup.password.empty());
}

} // namespace
} // namespace torvelix
