// Settings files may hold anything: each of these is a failed read or a quiet skip,
// never a crash or a write out of bounds (run under the sanitizers as well).

#include "settings/SetupFile.h"
#include "settings/StringerFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace torvelix {
namespace {

using test::TempDir;

struct Outcome {
    bool setupOk;
    bool stringerOk;
};

Outcome ReadBoth(const TempDir& dir, const std::string& content)
{
    dir.write("setup.ini", content);
    dir.write("stringer.ini", content);
    MachineSetup setup;
    StringerSettings settings;
    return {ReadSetupFile(dir.path(), setup).ok, ReadStringerFile(dir.path(), settings).ok};
}

TEST(BadSettingsInput, RandomBytesFailTheRead)
{
    TempDir dir;
    std::mt19937 random(20261215);
    for (int round = 0; round < 50; ++round) {
        std::string junk(4096, '\0');
        for (char& c : junk)
            c = static_cast<char>(random() & 0xff);
        junk += "\nJUNK=1\n"; // at the latest this line is unrecognised
        Outcome outcome = ReadBoth(dir, junk);
        EXPECT_FALSE(outcome.setupOk) << "round " << round;
        EXPECT_FALSE(outcome.stringerOk) << "round " << round;
    }
}

TEST(BadSettingsInput, LongLinesUpToTheFileBoundAndNoFurther)
{
    TempDir dir;
    // A long line with an unknown key fails; a long line of text that is no setting too.
    Outcome withKey = ReadBoth(dir, "NOSUCHKEY=" + std::string(900 << 10, '7') + "\n");
    EXPECT_FALSE(withKey.setupOk);
    EXPECT_FALSE(withKey.stringerOk);
    Outcome noKey = ReadBoth(dir, std::string(900 << 10, 'x') + "\nLASTPAGE=2\n");
    EXPECT_FALSE(noKey.setupOk);
    EXPECT_FALSE(noKey.stringerOk);

    // Lines are read whole up to the 1 MB a settings file may hold.
    dir.write("setup.ini", "APPNAME=" + std::string(1000000, 'a') + "\n");
    MachineSetup setup;
    EXPECT_TRUE(ReadSetupFile(dir.path(), setup).ok);
    EXPECT_EQ(setup.appName.size(), size_t{1000000});

    dir.write("stringer.ini", "material=n\"" + std::string(900 << 10, 'o') + "\" " +
                                  std::string(100 << 10, '1') + "\n");
    StringerSettings settings;
    EXPECT_TRUE(ReadStringerFile(dir.path(), settings).ok);
    ASSERT_EQ(settings.materials.size(), 1u);

    // A file of ten megabytes is no settings file: refused before it is read.
    dir.write("setup.ini", "APPNAME=" + std::string(10 << 20, 'a') + "\n");
    const SettingsRead huge = ReadSetupFile(dir.path(), setup);
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.reason, "larger than 1 MB");
}

TEST(BadSettingsInput, NulByteIsNotSettingsText)
{
    TempDir dir;
    dir.write("setup.ini", std::string("VAC=1\nLASTPAGE=3\0FOO=1\nVAC=1\n", 29));
    MachineSetup setup;
    const SettingsRead inside = ReadSetupFile(dir.path(), setup);
    EXPECT_FALSE(inside.ok);
    EXPECT_EQ(inside.lineNumber, 2);
    EXPECT_EQ(inside.lineText, "LASTPAGE=3\\x00FOO=1");
    EXPECT_EQ(setup.vac, MachineSetup{}.vac); // nothing of a refused file is taken

    dir.write("setup.ini", std::string("\0LASTPAGE=3\nFOO=2\n", 18));
    EXPECT_EQ(ReadSetupFile(dir.path(), setup).lineNumber, 1);
}

TEST(BadSettingsInput, FolderInsteadOfFileFailsTheRead)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "setup.ini");
    std::filesystem::create_directory(dir / "stringer.ini");
    MachineSetup setup;
    StringerSettings settings;
    SettingsRead setupRead = ReadSetupFile(dir.path(), setup);
    EXPECT_FALSE(setupRead.ok);
    EXPECT_EQ(setupRead.lineNumber, 0);
    EXPECT_FALSE(ReadStringerFile(dir.path(), settings).ok);
    EXPECT_FALSE(WriteSetupFile(dir.path(), setup));
}

TEST(BadSettingsInput, MissingFileFailsTheRead)
{
    TempDir dir;
    MachineSetup setup;
    EXPECT_FALSE(ReadSetupFile(dir.path(), setup).ok);
    StringerSettings settings;
    EXPECT_FALSE(ReadStringerFile(dir.path(), settings).ok);
}

TEST(BadSettingsInput, HugeNumbersSaturate)
{
    TempDir dir;
    // A real beyond the table's range is not used (the line is named), an integer
    // saturates at the 32-bit limit.
    dir.write("setup.ini", "TABLE=X1" + std::string(50, '0') + " Y-1" + std::string(50, '0') +
                               "\nLASTPAGE=-99999999999999999999\n");
    MachineSetup setup;
    const SettingsRead read = ReadSetupFile(dir.path(), setup);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(setup.tableX, 0.0f);
    EXPECT_EQ(setup.tableY, 0.0f);
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_EQ(read.refused[0].lineNumber, 1);
    EXPECT_EQ(setup.lastPage, -2147483647 - 1);
}

} // namespace
} // namespace torvelix
