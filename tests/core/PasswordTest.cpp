/*
 * Checks the stored form of passwords: how a digest looks, which typed words it accepts, and how
 * plain or malformed values are treated.
 */
#include "settings/Password.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

TEST(Password, DigestFormSurvivesUpperCasingAndFitsOneLine)
{
    const std::string digest = DigestPassword("Stair");
    EXPECT_TRUE(IsPasswordDigest(digest));
    EXPECT_EQ(digest.rfind("$A2$", 0), 0u);
    EXPECT_EQ(digest.size(), 68u);
    for (char c : digest)
        EXPECT_FALSE(c >= 'a' && c <= 'z') << digest;
    // The prefix of 4 characters and 64 more give 68, and with the 9 of "PASSWORD=" the line has
    // 77.
    EXPECT_LE(std::string("PASSWORD=").size() + digest.size(), 78u);
}

TEST(Password, CheckIsBlindToCaseAndRejectsOthers)
{
    const std::string digest = DigestPassword("STAIR");
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {{"STAIR", true}, {"stair", true}, {"StAiR", true},
                 {"stairs", false}, {"", false}, {"STAIR ", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckPassword(c.typed, digest), c.accepted) << c.typed;
}

TEST(Password, SaltMakesEveryDigestDifferent)
{
    EXPECT_NE(DigestPassword("SAME"), DigestPassword("SAME"));
}

TEST(Password, ValuesThatAreNotDigests)
{
    const std::string digest = DigestPassword("X");
    std::string tampered = digest;
    // Picking between two letters guarantees a change, whatever character the digest ended in.
    tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(CheckPassword("X", tampered));
    EXPECT_FALSE(IsPasswordDigest("$A2$1234"));
    // Prefix and length fit here, so it is the G, which is no hex digit, that must be refused.
    EXPECT_FALSE(IsPasswordDigest(std::string("$A2$") + std::string(64, 'G')));
    EXPECT_FALSE(CheckPassword("OAK", "OAK")); // a plain value is never compared as such
    EXPECT_EQ(PasswordFromSettingsValue(""), "");
    EXPECT_EQ(PasswordFromSettingsValue(digest), digest);
    EXPECT_TRUE(CheckPassword("oak", PasswordFromSettingsValue("OAK")));
}

} // namespace
} // namespace torvelix
