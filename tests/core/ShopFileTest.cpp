#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(ShopFile, WrittenTextReadsBackToTheSameSettings)
{
    ShopSettings shop;
    // The fractions here are exact in binary, so the floats can be compared with EXPECT_EQ after
    // the trip through text.
    shop.rapidRate = 412.5f;
    shop.toolChangeTime = 8.25f;
    shop.codeProfile = "uk-private";
    shop.labelWidth = 3.5f;
    shop.labelHeight = 1.125f;
    // Mixed case on purpose: the printer name must come back as typed, whereas a code profile is
    // read into lower case.
    shop.labelPrinter = "Label_Printer-2";
    const std::string text = FormatShopFile(shop);

    ShopSettings read;
    ASSERT_TRUE(ParseShopText(text, read).ok);
    EXPECT_EQ(read.rapidRate, shop.rapidRate);
    EXPECT_EQ(read.toolChangeTime, shop.toolChangeTime);
    EXPECT_EQ(read.codeProfile, shop.codeProfile);
    EXPECT_EQ(read.labelWidth, shop.labelWidth);
    EXPECT_EQ(read.labelHeight, shop.labelHeight);
    EXPECT_EQ(read.labelPrinter, shop.labelPrinter);
    // Every setting is written with the comment that says what it is.
    EXPECT_NE(text.find("[RAPIDRATE: inches per minute"), std::string::npos);
}

// The controller: written only when the shop chose one (a shop that did not keeps the
// file it had), read in lower case, an empty value the two-head controller.
TEST(ShopFile, TheControllerIsWrittenOnlyWhenChosen)
{
    ShopSettings shop;
    EXPECT_EQ(shop.controller, "native");
    EXPECT_EQ(FormatShopFile(shop).find("CONTROLLER"), std::string::npos);
    shop.controller = "grbl";
    const std::string text = FormatShopFile(shop);
    EXPECT_NE(text.find("\nCONTROLLER=grbl\n"), std::string::npos) << text;
    ShopSettings read;
    ASSERT_TRUE(ParseShopText(text, read).ok);
    EXPECT_EQ(read.controller, "grbl");
    ASSERT_TRUE(ParseShopText("Controller=LinuxCNC [the shop's router]\r\n", read).ok);
    EXPECT_EQ(read.controller, "linuxcnc");
    ASSERT_TRUE(ParseShopText("CONTROLLER=\r\n", read).ok);
    EXPECT_EQ(read.controller, "native");
}

TEST(ShopFile, ReadsAsTheOtherSettingsFilesRead)
{
    struct Case {
        const char* text;
        bool ok;
        // Counted from 1, and 0 when the read succeeds.
        int failedLine;
        float rapidRate;
        std::string profile;
    } cases[] = {
        // keys in any case, blanks trimmed, "[" comments and lines without "=" skipped
        {"  rapidrate=250  \r\n[a comment]\r\n\r\ncodeprofile=IBC [the egress code]\n", true, 0, 250.0f, "ibc"},
        // a partial line keeps what it could read
        {"RAPIDRATE=12.5xyz\r\n", true, 0, 12.5f, "irc"},
        // a key it does not know stops the read; what came before stands
        {"RAPIDRATE=300\r\nRAPIDRATES=1\r\nCODEPROFILE=ada\r\n", false, 2, 300.0f, "irc"},
        {"TOOLCHANGE=5\r\n", false, 1, 600.0f, "irc"},
    };
    for (const Case& c : cases) {
        ShopSettings shop;
        SettingsRead read = ParseShopText(c.text, shop);
        EXPECT_EQ(read.ok, c.ok) << c.text;
        EXPECT_EQ(read.lineNumber, c.failedLine) << c.text;
        EXPECT_EQ(shop.rapidRate, c.rapidRate) << c.text;
        EXPECT_EQ(shop.codeProfile, c.profile) << c.text;
    }
}

TEST(ShopFile, MissingFileKeepsTheDefaults)
{
    TempDir dir;
    ShopSettings shop;
    // Differs from the default of 600, so a read that reset the record would be noticed.
    shop.rapidRate = 1.0f;
    EXPECT_FALSE(ShopFileExists(dir.path()));
    EXPECT_TRUE(ReadShopFile(dir.path(), shop).ok);
    EXPECT_EQ(shop.rapidRate, 1.0f);
}

TEST(ShopFile, ExitWritesItAndAnUnreadableOneIsKept)
{
    TempDir dir;
    dir.write("setup.ini", "LASTPAGE=1\r\n");
    dir.write("stringer.ini", "clearance=1\r\n");
    {
        PageSession session;
        ASSERT_TRUE(ReadSettings(session, dir.path()).ok);
        session.shop.toolChangeTime = 22.0f;
        EXPECT_TRUE(SaveSettings(session).empty());
    }
    PageSession next;
    ASSERT_TRUE(ReadSettings(next, dir.path()).ok);
    EXPECT_EQ(next.shop.toolChangeTime, 22.0f);

    const std::string bad = "TOOLCHANGETIME=9\r\nBOGUS=1\r\n";
    dir.write("shop.ini", bad);
    PageSession broken;
    SettingsLoad load = ReadSettings(broken, dir.path());
    ASSERT_FALSE(load.ok);
    EXPECT_EQ(load.message, "Unable to read SHOP.INI file.");
    EXPECT_EQ(load.read.lineNumber, 2);
    GuardUnreadableSettings(broken, load);
    EXPECT_TRUE(SaveSettings(broken).empty());
    EXPECT_EQ(dir.read("shop.ini.bad"), bad);
}

TEST(ShopFile, AShopFileIsLeftAloneWhenAnEarlierFileFailed)
{
    TempDir dir;
    const std::string shop = "RAPIDRATE=123\r\n";
    dir.write("setup.ini", "LASTPAGE=1\r\n");
    dir.write("stringer.ini", "nonsense=1\r\n");
    dir.write("shop.ini", shop);
    PageSession session;
    SettingsLoad load = ReadSettings(session, dir.path());
    ASSERT_FALSE(load.ok);
    GuardUnreadableSettings(session, load);
    SaveSettings(session);
    EXPECT_EQ(dir.read("shop.ini"), shop);
}

} // namespace
} // namespace torvelix

namespace torvelix {
namespace {

// The two-setting cut's dowel and overhang: read, written back, defaults, a value off
// any table refused, and a second dowel's B refused rather than read as something else.
TEST(ShopFile, DowelAndOverhang)
{
    ShopSettings defaults;
    EXPECT_EQ(defaults.dowelX, 9.0f);
    EXPECT_EQ(defaults.dowelY, 12.0f);
    EXPECT_EQ(defaults.dowelDiameter, 0.5f);
    EXPECT_EQ(defaults.largestOverhang, 180.0f);

    ShopSettings shop;
    ASSERT_TRUE(ParseShopText("dowels=x7.25 a20.5 d0.375 [in the spoilboard]\r\nOVERHANG=120\r\n", shop).ok);
    EXPECT_EQ(shop.dowelX, 7.25f);
    EXPECT_EQ(shop.dowelY, 20.5f);
    EXPECT_EQ(shop.dowelDiameter, 0.375f);
    EXPECT_EQ(shop.largestOverhang, 120.0f);
    ShopSettings again;
    ASSERT_TRUE(ParseShopText(FormatShopFile(shop), again).ok);
    EXPECT_EQ(again.dowelX, 7.25f);
    EXPECT_EQ(again.dowelY, 20.5f);
    EXPECT_EQ(again.dowelDiameter, 0.375f);
    EXPECT_EQ(again.largestOverhang, 120.0f);

    ShopSettings far;
    SettingsRead read = ParseShopText("OVERHANG=5000\r\nDOWELS=A-2000\r\n", far);
    EXPECT_EQ(far.largestOverhang, 180.0f);
    EXPECT_EQ(far.dowelY, 12.0f);
    EXPECT_EQ(read.refused.size(), 2u);

    ShopSettings two;
    read = ParseShopText("DOWELS=X10 A3 B15 D0.5\r\n", two);
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_NE(read.refused[0].reason.find("DOWELS takes X, A and D only"), std::string::npos) << read.refused[0].reason;

    // The dowel's height: none given, as high as the board; a short one kept through a
    // write; one taller than any board refused, the default kept.
    EXPECT_EQ(ShopSettings().dowelHeight, 0.0f);
    ShopSettings shortDowel;
    ASSERT_TRUE(ParseShopText("DOWELHEIGHT=0.625\r\n", shortDowel).ok);
    EXPECT_EQ(shortDowel.dowelHeight, 0.625f);
    ShopSettings written;
    ASSERT_TRUE(ParseShopText(FormatShopFile(shortDowel), written).ok);
    EXPECT_EQ(written.dowelHeight, 0.625f);
    ShopSettings tall;
    read = ParseShopText("DOWELHEIGHT=40\r\n", tall);
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_NE(read.refused[0].reason.find("DOWELHEIGHT must be between 0 and 12 inches"), std::string::npos)
        << read.refused[0].reason;
    EXPECT_EQ(tall.dowelHeight, 0.0f);
}

} // namespace
} // namespace torvelix
