/*
 * Exercises the file that holds preview moves: its byte layout, reading back by index or in
 * sequence, emptying it, and a path that cannot be opened. Records are appended and then read back
 * through the same recorder, so writing and reading share one position in the file. That is why a
 * read seeks to its index after an append or after setReposition, while other reads carry on from
 * the last one.
 */
#include "preview/PreviewRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace torvelix {
namespace {

using test::TempDir;

// The eight numbers from base to base + 7 differ, so a swapped field shows up. This holds even for
// base 1e6, as a float keeps whole numbers exact up to 16777216.
PreviewRecord recordOf(int kind, float base, int type)
{
    return PreviewRecord{kind, base, base + 1, base + 2, base + 3, base + 4,
                         base + 5, base + 6, base + 7, type};
}

void appendRecord(PreviewRecorder& recorder, const PreviewRecord& r)
{
    recorder.append(r.kind, {r.startX, r.startY, r.startU, r.centreX},
                    {r.endX, r.endY, r.endU, r.centreY}, r.stringerType);
}

class PreviewRecorderFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.reset()); }

    // Declared before the recorder, whose path is built from it. Members are destroyed in reverse
    // order, so the recorder goes while the folder object still exists.
    TempDir dir;
    PreviewRecorder recorder{dir / "sdraw.tmp"};
};

TEST_F(PreviewRecorderFile, WritesFortyLittleEndianBytesPerRecord)
{
    // The start point carries the arc centre's X, the end point its Y.
    recorder.append(kPreviewArcCounter, {1.0f, -2.0f, 0.5f, 3.0f}, {1.5f, 0.0f, -1.0f, 256.0f}, 2);
    // Closed before the file is read by name, so the check does not depend on when append's bytes
    // reach the disk.
    recorder.close();
    const std::string bytes = TempDir::ReadWhole(dir / "sdraw.tmp");
    const unsigned char expected[40] = {
        0x04, 0x00, 0x00, 0x00, // kind 4
        0x00, 0x00, 0x80, 0x3f, // start X 1.0
        0x00, 0x00, 0x00, 0xc0, // start Y -2.0
        0x00, 0x00, 0x00, 0x3f, // start U 0.5
        0x00, 0x00, 0xc0, 0x3f, // end X 1.5
        0x00, 0x00, 0x00, 0x00, // end Y 0.0
        0x00, 0x00, 0x80, 0xbf, // end U -1.0
        0x00, 0x00, 0x40, 0x40, // centre X 3.0
        0x00, 0x00, 0x80, 0x43, // centre Y 256.0
        0x02, 0x00, 0x00, 0x00, // stringer type RIGHT
    };
    // The length is passed because the bytes contain zeros: without it the string would end after
    // the first byte, 0x04.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(PreviewRecorderFile, RecordsComeBackAsWrittenAndResetEmptiesTheFile)
{
    const PreviewRecord records[] = {recordOf(kPreviewFeed, 1.25f, 0),
                                     recordOf(kPreviewCutoff, -7.5f, 1),
                                     recordOf(kPreviewOutlineSingle, 1e6f, 2)};
    for (const PreviewRecord& r : records)
        appendRecord(recorder, r);
    EXPECT_EQ(recorder.count(), 3u);

    PreviewRecord read;
    recorder.setReposition();
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(recorder.read(read, i));
        EXPECT_EQ(read, records[i]);
    }
    EXPECT_FALSE(recorder.read(read, 3)) << "past the last record";

    ASSERT_TRUE(recorder.reset());
    EXPECT_EQ(recorder.count(), 0u);
    // A reset has to cut the file itself, not just set the count back to 0.
    EXPECT_EQ(std::filesystem::file_size(dir / "sdraw.tmp"), 0u);
    EXPECT_FALSE(recorder.read(read, 0));
}

TEST_F(PreviewRecorderFile, ReadsOnSequentiallyUnlessRepositioned)
{
    for (int i = 0; i < 4; ++i)
        appendRecord(recorder, recordOf(kPreviewFeed, static_cast<float>(i * 10), 0));
    PreviewRecord read;

    recorder.setReposition();
    ASSERT_TRUE(recorder.read(read, 2));
    EXPECT_EQ(read.startX, 20.0f) << "a repositioned read seeks to its index";
    // Index 0 is ignored here. The read of record 2 left the file at record 3, whose startX is 3 *
    // 10 = 30.
    ASSERT_TRUE(recorder.read(read, 0));
    EXPECT_EQ(read.startX, 30.0f) << "a plain read goes on where the last one stopped";

    recorder.setReposition();
    ASSERT_TRUE(recorder.read(read, 1));
    EXPECT_EQ(read.startX, 10.0f);

    // An append in between moves the file to its end; the next read seeks again.
    appendRecord(recorder, recordOf(kPreviewMiter, 40.0f, 0));
    ASSERT_TRUE(recorder.read(read, 2));
    EXPECT_EQ(read.startX, 20.0f);
    ASSERT_TRUE(recorder.read(read, 3));
    EXPECT_EQ(read.startX, 30.0f);
    ASSERT_TRUE(recorder.read(read, 4));
    EXPECT_EQ(read, recordOf(kPreviewMiter, 40.0f, 0));
}

TEST(PreviewRecorder, AFileThatCannotBeCreatedTakesNoRecords)
{
    TempDir dir;
    const std::filesystem::path file = dir / "no-such-folder" / "sdraw.tmp";
    PreviewRecorder recorder(file);
    EXPECT_FALSE(recorder.reset());
    // With no file open the append is dropped, so the count stays 0 and does not promise a record
    // that a read could not deliver.
    appendRecord(recorder, recordOf(kPreviewFeed, 1.0f, 0));
    EXPECT_EQ(recorder.count(), 0u);
    PreviewRecord read;
    recorder.setReposition();
    EXPECT_FALSE(recorder.read(read, 0));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace torvelix
