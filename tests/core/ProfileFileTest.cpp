// The profiles file: the shipped table, a shop's own file read over it, and the line that
// stops a bad file named with its number and the reason.

#include "stair/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

TEST(ProfileFile, ShippedProfilesNameTheirSources)
{
    const ProfileTable table = BuiltInProfiles();
    for (const char* name : {"irc", "ibc", "ada", "uk-private", "none", "comfort"})
        EXPECT_NE(FindProfile(table, name), nullptr) << name;
    const CodeProfile& irc = *FindProfile(table, "IRC"); // names are case-blind
    EXPECT_EQ(irc.title, "US residential");
    // The ends of a limit are optional values and have to be dereferenced; present() tells whether
    // a limit was given at all.
    EXPECT_EQ(*irc.riser.max, 7.75);
    EXPECT_EQ(irc.riser.source, "IRC R311.7.5.1");
    EXPECT_EQ(*irc.nosing.whereTreadUnder, 11.0);
    const CodeProfile& uk = *FindProfile(table, "uk-private");
    // Units belong to each limit and not to the whole profile, so the 550 below is in millimetres
    // while the pitch of the same profile is not.
    EXPECT_EQ(uk.riser.units, LimitUnits::Millimetres);
    EXPECT_EQ(*uk.twoRPlusT.min, 550.0);
    EXPECT_EQ(uk.pitch.units, LimitUnits::Inches); // degrees are not converted
    // "none" is a real entry whose limits are all absent, so looking it up gives a profile and not
    // null.
    EXPECT_TRUE(FindProfile(table, "none")->limitsNothing());
    for (const CodeProfile& profile : table) {
        for (const RangeLimit* limit : {&profile.riser, &profile.tread, &profile.twoRPlusT, &profile.pitch,
                                        &profile.flightRise, &profile.variation}) {
            // A limit that is absent needs no source, but one that is present must say where it
            // comes from.
            if (limit->present()) {
                EXPECT_FALSE(limit->source.empty()) << profile.name;
            }
        }
    }
}

// The text mixes both kinds of line end. A "[" starts a comment that runs to the end of the line
// without a closing bracket, on a line of its own or after a value.
TEST(ProfileFile, AShopsOwnProfiles)
{
    // Blank lines, comments, lower case keys and "\r\n" line ends, as in any settings file.
    const char* text =
        "[ our own stairs\r\n"
        "\r\n"
        "profile=n\"Shop\" t\"Our porch stairs\" s\"shop rule\"\r\n"
        "include=irc\r\n"
        "include=comfort   [ and the walking rule\r\n"
        "riser=h7.5 s\"shop rule 1\"\r\n"
        "PROFILE=N\"irc\" T\"US residential, local amendment\" S\"IRC as amended\"\n"
        "RISER=H7.5 S\"local R311.7.5.1\"\n";
    ProfileTable table = BuiltInProfiles();
    // Taken before parsing, because ParseProfilesText changes the table it is given.
    const size_t shipped = table.size();
    const SettingsRead read = ParseProfilesText(text, table);
    ASSERT_TRUE(read.ok) << read.lineNumber << " " << read.reason;
    EXPECT_EQ(table.size(), shipped + 1); // irc replaced, shop added

    const CodeProfile& shop = *FindProfile(table, "shop");
    EXPECT_EQ(shop.title, "Our porch stairs");
    // Later lines win: include=irc brings a riser of 7.75, and the shop's own riser line after it
    // replaces both the value and the source.
    EXPECT_EQ(*shop.riser.max, 7.5);
    EXPECT_EQ(shop.riser.source, "shop rule 1");
    EXPECT_EQ(*shop.tread.min, 10.0);           // from irc, as it stood when included
    EXPECT_EQ(shop.tread.source, "IRC R311.7.5.2");
    EXPECT_EQ(*shop.twoRPlusT.max, 25.5);       // from comfort
    EXPECT_EQ(FindProfile(table, "irc")->riser.source, "local R311.7.5.1");
    // A profile with a shipped name starts out empty and replaces the old one whole. The new irc
    // gives just a riser, so the shipped tread limit is gone from it.
    EXPECT_FALSE(FindProfile(table, "irc")->tread.present());
}

TEST(ProfileFile, ABadLineIsNamed)
{
    const std::string head = "PROFILE=N\"x\" S\"test\"\n";
    const struct {
        std::string text;
        int line;
        // Compared word for word, so a change to a message in the parser has to be made here too.
        const char* reason;
    } cases[] = {
        {"RISER=H7 S\"a\"\n", 1, "a limit before the first PROFILE= line"},
        {head + "RISR=H7.75 S\"a\"\n", 2, "unknown setting"},
        {head + "RISER H7.75\n", 2, "not a KEY=value line"},
        {head + "RISER=H7.7.5 S\"a\"\n", 2, "H is not a number of 0 or more"},
        {head + "RISER=H-1 S\"a\"\n", 2, "H is not a number of 0 or more"},
        {head + "RISER=L8 H7 S\"a\"\n", 2, "L is more than H"},
        {head + "RISER=H7\n", 2, "no source (S)"},
        {head + "RISER=S\"a\"\n", 2, "no limit (L or H)"},
        {head + "RISER=H7 Q3 S\"a\"\n", 2, "unexpected text \"Q3 S\"a\"\""},
        {head + "FLIGHTRISE=L100 H151 S\"a\"\n", 2, "this limit takes only a largest value (H)"},
        {head + "PITCH=H95 S\"a\"\n", 2, "a pitch is 90 degrees or less"},
        {head + "UNITS=CM\n", 2, "units are IN or MM"},
        {head + "OPENRISERS=P2 S\"a\"\n", 2, "P is 1 (permitted) or 0 (not permitted)"},
        {head + "INCLUDE=nothing\n", 2, "no profile nothing given before this line"},
        {head + "INCLUDE=x\n", 2, "a profile cannot include itself"},
        {head + "\n[ again\n" + head, 4, "profile x is given twice"},
        {"PROFILE=T\"no name\"\n", 1, "no name (N)"},
        {"PROFILE=N\"a b\"\n", 1, "a name is letters, digits, \"-\" and \"_\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProfileTable table = BuiltInProfiles();
        const size_t shipped = table.size();
        const SettingsRead read = ParseProfilesText(c.text, table);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.lineNumber, c.line);
        EXPECT_EQ(read.reason, c.reason);
        // In most cases the first line would add profile x by itself, so an unchanged size shows
        // that profiles read before the fault are not kept. A name given twice in one file is a
        // fault, whereas the name of a shipped profile may be used again.
        EXPECT_EQ(table.size(), shipped); // nothing of a bad file is taken
    }
}

TEST(ProfileFile, LoadedFromTheShopFolder)
{
    test::TempDir dir;
    // A missing file is not an error: ok stays true and the table is the shipped one.
    ProfilesLoad load = LoadProfiles(dir.path()); // no file: the shipped profiles
    EXPECT_TRUE(load.ok);
    EXPECT_EQ(load.table.size(), BuiltInProfiles().size());

    dir.write("profiles.ini", "PROFILE=N\"deck\" T\"Deck stairs\" S\"shop\"\nRISER=H7.25 S\"shop\"\n");
    load = LoadProfiles(dir.path());
    ASSERT_TRUE(load.ok) << load.message;
    ASSERT_NE(FindProfile(load.table, "deck"), nullptr);
    EXPECT_NE(FindProfile(load.table, "irc"), nullptr);

    // The number ends at the comma, so 7 is read and the rest of the line is reported as
    // unexpected. In 7.7.5 the points belong to the number, which then fails as a whole.
    dir.write("profiles.ini", "PROFILE=N\"deck\" S\"shop\"\n\nRISER=H7,25 S\"shop\"\n");
    load = LoadProfiles(dir.path());
    EXPECT_FALSE(load.ok);
    // The message joins the file's path, the line number, the line itself and the parser's reason.
    // The number is 3 because the blank line counts.
    EXPECT_EQ(load.message, (dir.path() / "profiles.ini").string() +
                                " line 3: RISER=H7,25 S\"shop\": unexpected text \",25 S\"shop\"\"");
    // Each load starts again from the shipped table, so the deck profile of the load before is not
    // carried over, and the one on the bad file's first line is dropped as well.
    EXPECT_EQ(FindProfile(load.table, "deck"), nullptr);
    EXPECT_NE(FindProfile(load.table, "irc"), nullptr); // the shipped ones still stand
}

} // namespace
} // namespace torvelix
