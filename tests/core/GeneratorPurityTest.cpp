// Every generator reads only what it is handed: run on const settings, with another job
// run in between, it writes the same program again.

#include "shared/PageSession.h"
#include "gcode/GeneratorRun.h"
#include "gcode/ProgramFraming.h"
#include "shared/PageCheck.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "stringers/open/OpenStringer.h"
#include "stringers/openrise/OpenRiseStringer.h"
#include "support/ExampleShop.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Generator = std::function<bool(const GeneratorContext&, const StairJob&, const fs::path&)>;

StairJob Job(int type, int material, int fixture, int rises, float rise, float run, int bottomCut, int topCut)
{
    StairJob job;
    job.stringerType = type;
    job.stringersPerProgram = type == 0 ? 2 : 1;
    job.material = material;
    job.fixture = fixture;
    job.rises = rises;
    job.riseHeight = rise;
    job.run = run;
    job.bottomCut = bottomCut;
    job.topCut = topCut;
    job.topAllowance = 0.25f;
    job.bottomAllowance = 0.125f;
    job.bottomExtra = 1.0f;
    return job;
}

// A generator, the job whose program is compared, and another job run between its two
// runs (another type, fixture, material and cut: whatever a run might leave behind).
struct Case {
    const char* name;
    Generator generate;
    StairJob job;
    StairJob between;
    std::optional<float> fixtureY; // a page's own start Y
};

bool Written(const GeneratedProgram& program) { return program.written; }

std::vector<Case> Cases()
{
    const std::optional<float> shifted = 40.0f;
    auto single = [](auto generate) {
        return [generate](const GeneratorContext& c, const StairJob& job, const fs::path& file) {
            return Written(generate(c, job, GeneratorRun{.file = file, .pageRun = true}));
        };
    };
    auto boxOutlineAndCutoffs = [](std::optional<float> y) {
        return [y](const GeneratorContext& c, const StairJob& job, const fs::path& file) {
            const GeneratorRun run{.file = file, .pageRun = true, .fixtureY = y};
            const BoxOutlineProgram outline = GenerateBoxOutline(c, job, run);
            return Written(outline) && Written(GenerateBoxCutoffs(c, job, outline.cut, run));
        };
    };
    auto miterPair = [](std::optional<float> y) {
        return [y](const GeneratorContext& c, const StairJob& job, const fs::path& file) {
            // The stringer run places the stringer; the miter cut cuts on its risers.
            GenerateMiterRiseStringer(c, job, {.fixtureY = y});
            const GeneratorRun run{.file = file, .pageRun = true, .fixtureY = y};
            return Written(GenerateMiterCut(c, job, run)) && Written(GenerateMiterRiseStringer(c, job, run));
        };
    };
    // The second part of a two-part bottom, in a batch file of its own.
    auto boxSecondPart = [](const GeneratorContext& c, const StairJob& job, const fs::path& file) {
        const BoxOutlineProgram outline = GenerateBoxOutline(c, job, {.batch = true});
        return Written(GenerateBoxCutoffs(
            c, job, outline.cut, {.file = file, .batch = true, .secondPart = true, .cutoffs = kBottomCutoffOnly}));
    };
    StairJob twoPart = Job(kLeft, 0, 0, 4, 7.5f, 10.0f, kBoxBottomStd, kBoxTopReg);
    twoPart.bottomCode = 213;
    return {
        {"open", single(GenerateOpenStringer), Job(kBoth, 0, 2, 12, 7.375f, 10.25f, 0, 0),
         Job(kRight, 1, 1, 3, 8.0f, 9.0f, 1, 1)},
        {"open rise", single(GenerateOpenRiseStringer), Job(kRight, 1, 1, 10, 7.25f, 10.5f, 0, 0),
         Job(kLeft, 2, 0, 4, 6.5f, 11.0f, 1, 1)},
        {"box single step", single(GenerateBoxSingleStep), Job(kBoth, 0, 2, 10, 7.5f, 10.0f, kBoxBottomReg, kBoxTopNose),
         Job(kLeft, 2, 0, 5, 7.0f, 11.0f, kBoxBottomOpen, kBoxTopReg)},
        {"box outline and cut-offs", boxOutlineAndCutoffs(shifted), Job(kRight, 0, 1, 8, 7.5f, 10.0f, kBoxBottomReg, kBoxTopNose),
         Job(kBoth, 2, 2, 3, 6.0f, 12.0f, kBoxBottomWinder, kBoxTopNone), shifted},
        {"box second part", boxSecondPart, twoPart, Job(kBoth, 1, 2, 6, 7.0f, 10.0f, kBoxBottomOpen, kBoxTopNoNose)},
        {"miter cut and miter rise", miterPair(shifted), Job(kBoth, 0, 2, 9, 7.375f, 10.25f, 0, 0),
         Job(kLeft, 2, 0, 4, 8.0f, 9.5f, 3, 2), shifted},
    };
}

TEST(GeneratorPurity, EachGeneratorTwiceOnConstSettingsWritesTheSameProgram)
{
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    // One material without a pass count of its own: the generators cut it in one pass
    // and leave the count as it is.
    session.stringer.materials[1].cutoffPasses = 0;
    session.setup.vac = 1;
    // The only settings the generators see: const, so that none can be changed.
    const MachineSetup setup = session.setup;
    const StringerSettings stringer = session.stringer;
    GcodeWriter writer;
    PreviewRecorder recorder(dir / "sdraw.tmp");
    const GeneratorContext context{setup, stringer, writer, recorder};

    for (const Case& c : Cases()) {
        ASSERT_TRUE(c.generate(context, c.job, dir / "first.tap")) << c.name;
        ASSERT_TRUE(c.generate(context, c.between, dir / "between.tap")) << c.name;
        ASSERT_TRUE(c.generate(context, c.job, dir / "second.tap")) << c.name;
        const std::string first = dir.read("first.tap");
        EXPECT_NE(first.find("G1 "), std::string::npos) << c.name;
        EXPECT_NE(first, dir.read("between.tap")) << c.name;
        EXPECT_EQ(first, dir.read("second.tap")) << c.name;
    }
}

// A program generated into memory is the one a file run writes, byte for byte, also
// where a second generator adds to the first's file (the miter pair); nothing is made on
// the disk, and a refused program gives no text.
TEST(GenerateIntoMemory, GivesTheFileRunsTextAndTouchesNoFile)
{
    TempDir dir;
    PageSession session;
    ASSERT_TRUE(test::ReadExampleShop(dir, session));
    session.recorder.keepInMemory();
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> generate;
    };
    StairJob job = Job(kBoth, 0, 2, 9, 7.375f, 10.25f, 0, 0);
    const std::vector<Case> cases{
        {"open", [&](const fs::path& file) { return Written(GenerateOpenStringer(session, job, {.file = file})); }},
        {"miter pair",
         [&](const fs::path& file) {
             GenerateMiterRiseStringer(session, job, {});
             return Written(GenerateMiterCut(session, job, {.file = file}))
                 && Written(GenerateMiterRiseStringer(session, job, {.file = file}));
         }},
    };
    std::vector<std::string> written;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.generate(dir / "program.tap")) << c.name;
        written.push_back(dir.read("program.tap"));
        // The name generate is handed is relative: were it a file, it would be made in
        // the working folder.
        ASSERT_FALSE(fs::exists("program.tap"));
        const std::optional<std::string> text = GenerateIntoMemory(session.writer, c.generate);
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, written.back()) << c.name;
        EXPECT_FALSE(fs::exists("program.tap")) << c.name;
    }
    // A rise the writer will not write: no program, and no text of one.
    job.riseHeight = 1e9f;
    EXPECT_FALSE(GenerateIntoMemory(session.writer, cases[0].generate).has_value());
    // After it the writer writes files again.
    job.riseHeight = 7.375f;
    ASSERT_TRUE(cases[0].generate(dir / "after.tap"));
    EXPECT_EQ(dir.read("after.tap"), written[0]);
}

} // namespace
} // namespace torvelix
