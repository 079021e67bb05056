// Settings files that are not settings text (binary junk, text that is no setting, a
// device, a FIFO, a huge file) are refused with the line or the reason, and never
// replaced at exit; the files are read from text in memory as from disk.

#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "settings/SetupFile.h"
#include "settings/StringerFile.h"
#include "support/TempDir.h"
#include "support/WriteFault.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace torvelix {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
using namespace std::string_literals;

struct TextCase {
    const char* what;
    std::string setupText;
    bool ok;
    int lineNumber;
    const char* lineText;
    const char* reason;
};

TEST(SettingsText, SetupTextIsReadOrRefusedWithItsLine)
{
    // The s suffix keeps the NUL byte inside the text: a plain literal would become a std::string
    // that ends before it, and the case would lose its bad byte. Lines count from 1, and the
    // reported text leaves out the line end and spells unprintable bytes as \x00 or \x01.
    const TextCase cases[] = {
        {"plain settings", "[MACHINE SETUP]\r\nAPPNAME=North\r\n\r\nVAC=1\r\n", true, 0, "", ""},
        {"a blank and a tab-only line", "APPNAME=North\n  \n\t\nVAC=1\n", true, 0, "", ""},
        {"a NUL byte", "APPNAME=North\r\nVAC=1\0\r\n"s, false, 2, "VAC=1\\x00", "not settings text"},
        {"a control byte", "APPNAME=North\r\nVAC\x01=1\r\nMORE\r\n", false, 2, "VAC\\x01=1", "not settings text"},
        {"text that is no setting", "APPNAME=North\r\nhello there\r\n", false, 2, "hello there", "not a setting line"},
        {"an unknown key", "APPNAME=North\r\nFOO=1\r\n", false, 2, "FOO=1", "unknown setting"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        MachineSetup setup;
        const SettingsRead read = ParseSetupText(c.setupText, setup);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.lineNumber, c.lineNumber);
        EXPECT_EQ(read.lineText, c.lineText);
        EXPECT_EQ(read.reason, c.reason);
    }
    // Binary bytes are refused before anything is taken.
    MachineSetup setup;
    ParseSetupText("APPNAME=North\r\nVAC=1\0\r\n"s, setup);
    EXPECT_EQ(setup.appName, MachineSetup{}.appName);
}

TEST(SettingsText, StringerTextRefusesJunkAndTextThatIsNoSetting)
{
    StringerSettings settings;
    EXPECT_TRUE(ParseStringerText("[STRINGER SETTINGS]\r\n\r\nclearance=0.5\r\n", settings).ok);
    EXPECT_FLOAT_EQ(settings.clearance, 0.5f);
    const SettingsRead words = ParseStringerText("clearance=0.5\r\nsome words\r\n", settings);
    EXPECT_FALSE(words.ok);
    EXPECT_EQ(words.lineNumber, 2);
    EXPECT_EQ(words.reason, "not a setting line");
    const SettingsRead binary = ParseStringerText(std::string("clearance=0.5\r\n\x7f\x80\xff\r\n"), settings);
    EXPECT_FALSE(binary.ok);
    EXPECT_EQ(binary.lineNumber, 2);
    EXPECT_EQ(binary.reason, "not settings text");
}

TEST(SettingsText, RandomBinarySetupFilesAreRefused)
{
    // A file of random bytes is not a settings file, whatever its bytes happen to be.
    std::uint32_t state = 12345;
    // The fixed seed gives the same 200 files of 2000 bytes on each run, so a failure can be
    // repeated from its file number.
    for (int file = 0; file < 200; ++file) {
        std::string bytes(2000, '\0');
        for (char& c : bytes) {
            // Unsigned 32-bit arithmetic wraps by definition, so the sequence does not depend on
            // the platform. The top byte is taken because the lowest byte of such a generator
            // repeats after at most 256 steps.
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>(state >> 24);
        }
        MachineSetup setup;
        EXPECT_FALSE(ParseSetupText(bytes, setup).ok) << "file " << file;
    }
}

// Something that stands where setup.ini should be. The reason must equal read.reason exactly and
// also appear within the longer load.detail.
struct NotAFile {
    const char* what;
    std::function<void(const fs::path& setup)> make;
    const char* reason;
};

TEST(SettingsText, SetupThatIsNotARegularFileIsRefusedAndNeverReplaced)
{
    // The last case is a regular file refused for its size alone: 8 bytes of key, 1048576 letters
    // and 2 bytes of line end, 10 bytes over 1 MB.
    const NotAFile cases[] = {
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a device, not a regular file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a regular file"},
        {"a file over 1 MB",
         [](const fs::path& p) { std::ofstream(p) << "APPNAME=" << std::string(1024 * 1024, 'A') << "\r\n"; },
         "larger than 1 MB"},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir / "setup.ini");
        // symlink_status does not follow links, so the first case records a symlink and not the
        // device behind it. It is taken before the save, which moves the entry aside.
        const auto before = fs::symlink_status(dir / "setup.ini").type();
        PageSession session;
        SettingsLoad load = ReadSettings(session, dir.path()); // returns: a FIFO does not block
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.read.reason, c.reason);
        EXPECT_NE(load.detail.find(c.reason), std::string::npos) << load.detail;
        // The guard comes between the refused load and the save, as at a real exit; the checks
        // below depend on both calls.
        GuardUnreadableSettings(session, load);
        SaveSettings(session);
        // What was there is kept aside as it was; a fresh setup.ini takes its place.
        EXPECT_EQ(fs::symlink_status(dir / "setup.ini.bad").type(), before);
        // Without following links, a link to some regular file would not pass for a fresh
        // setup.ini.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "setup.ini")));
    }
}

TEST(SettingsText, TextFileReadAndLines)
{
    TempDir dir;
    // The text is 20 bytes long: it fits the limit of 100 and exceeds the limit of 10 used below.
    dir.write("a.txt", "one\r\ntwo\nthr\0ee\nlast"s);
    const TextFileRead read = ReadTextFile(dir / "a.txt", 100);
    ASSERT_TRUE(read.ok());
    std::vector<std::string> lines;
    ForEachTextLine(read.text, [&](int number, std::string_view line) {
        lines.push_back(std::to_string(number) + ":" + std::string(line));
        return true;
    });
    // CR LF arrives as a single \n. The third line is cut at its NUL, losing both "ee" and the
    // line end, yet the next line is still number 4. The last line gets no \n because the file has
    // none there.
    EXPECT_EQ(lines, (std::vector<std::string>{"1:one\n", "2:two\n", "3:thr", "4:last"}));
    EXPECT_EQ(ReadTextFile(dir / "a.txt", 10).status, TextFileStatus::TooLarge);
    EXPECT_EQ(ReadTextFile(dir / "missing", 100).status, TextFileStatus::CannotOpen);
    EXPECT_EQ(ReadTextFile("/dev/null", 100).status, TextFileStatus::NotRegular);
}

TEST(SettingsText, AtomicWriteThatFailsLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    dir.write("setup.ini", "old");
    SetWriteFaultForTesting([](const fs::path&) { return true; });
    EXPECT_FALSE(WriteFileAtomically(dir / "setup.ini", "new"));
    SetWriteFaultForTesting({});
    EXPECT_EQ(dir.read("setup.ini"), "old");
    // One directory entry means that only setup.ini is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(WriteFileAtomically(dir / "setup.ini", "new"));
    EXPECT_EQ(dir.read("setup.ini"), "new");
}

// A file written without waiting for the disk is still put in place whole or not at all.
TEST(SettingsText, AtomicFileWithoutTheDiskFlushIsWholeOrNothing)
{
    for (const bool flush : {true, false}) {
        TempDir dir;
        dir.write("str0.tap", "old");
        // The failing commit goes first, so that "old" is still there to be kept; the second pass
        // then replaces it in the same folder.
        for (const bool fault : {true, false}) {
            SetWriteFaultForTesting([fault](const fs::path&) { return fault; });
            AtomicFile file;
            ASSERT_TRUE(file.open(dir / "str0.tap"));
            file.flushToDisk(flush);
            // Writing succeeds even with the fault set: the failure is reported by commit, whose
            // result callers must check.
            ASSERT_TRUE(file.write("new"));
            EXPECT_EQ(file.commit(), !fault) << flush;
            SetWriteFaultForTesting({});
            EXPECT_EQ(dir.read("str0.tap"), fault ? "old" : "new") << flush;
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << flush;
        }
    }
}

// Text-mode line ends, whole and added to text already built.
TEST(SettingsText, LineEndsOfTextModeFiles)
{
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"", ""}, {"a", "a"}, {"a\n", "a\r\n"}, {"\n\nb\n", "\r\n\r\nb\r\n"}, {"x\ny", "x\r\ny"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithCrLf(c.text), c.written) << c.text;
        // The text already built ends in CR LF, which must stay as it is while only the added part
        // is converted.
        std::string built = "head\r\n";
        AppendWithCrLf(built, c.text);
        EXPECT_EQ(built, std::string("head\r\n") + c.written) << c.text;
    }
}

TEST(SettingsText, ExitSaveOnAFullDiskKeepsBothFilesAndSaysSo)
{
    TempDir dir;
    dir.write("setup.ini", "APPNAME=North\r\n");
    dir.write("stringer.ini", "clearance=0.5\r\n");
    PageSession session;
    ASSERT_TRUE(ReadSettings(session, dir.path()).ok);
    // This gives the session a value that the file on disk does not hold.
    session.setup.lastPage = 3;
    SetWriteFaultForTesting([](const fs::path&) { return true; });
    const std::vector<std::string> failures = SaveSettings(session);
    SetWriteFaultForTesting({});
    const std::string full = ": No space left on device";
    // One failure does not stop the rest: the three files are reported in this order, including
    // shop.ini, which did not exist before the save.
    EXPECT_EQ(failures, (std::vector<std::string>{"Unable to write to Setup.ini File.\n" + (dir / "setup.ini").string() + full,
                                                  "Unable to write to Stringer.ini File.\n" + (dir / "stringer.ini").string() + full,
                                                  "Unable to write to Shop.ini File.\n" + (dir / "shop.ini").string() + full}));
    EXPECT_EQ(dir.read("setup.ini"), "APPNAME=North\r\n");
    EXPECT_EQ(dir.read("stringer.ini"), "clearance=0.5\r\n");
}

} // namespace
} // namespace torvelix
