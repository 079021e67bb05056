#include "shared/PageSession.h"
#include "pages/FixtureShift.h"
#include "preview/PreviewRecorder.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "pages/MiterRisePageController.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "support/PageShops.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::FillMiterShop;
using test::TempDir;

class MiterRisePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillMiterShop(session, dir.path());
        page.activate();
        op.messages.clear();
        op.focused.clear();
    }
    PageFields& f() { return page.fields(); }
    // The pair the page writes, generated directly for its job: a stringer run places
    // the stringer, then the miter cut and the stringer go into one file.
    std::string directPair(const TempDir& out)
    {
        GenerateMiterRiseStringer(session, page.job(), onPagesY());
        GenerateMiterCut(session, page.job(), onPagesY(out / "pair.tap"));
        GenerateMiterRiseStringer(session, page.job(), onPagesY(out / "pair.tap"));
        return out.read("pair.tap");
    }
    // A run on the page's start Y on the job's fixture, as the page runs its generators.
    GeneratorRun onPagesY(std::optional<fs::path> file = std::nullopt)
    {
        return {.file = std::move(file),
                .fixtureY = PageFixtureY(session.pages.miterFixtureY, session.stringer, page.job().fixture)};
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    MiterRisePageController page{session, op};
};

// The lists, the fields and the length: StringerPage.ActivationFillsTheFieldsAndRecomputes.
TEST_F(MiterRisePage, ActivationOffersTheLengthAsTheShift)
{
    EXPECT_FALSE(f()[FieldId::FixedTopWidth].enabled); // the top cut is REG
    // The shift distance reads 0: it offers the material length.
    EXPECT_EQ(f().text(FieldId::ShiftDistance), page.materialLengthText());
    EXPECT_FALSE(session.pages.editCheck);
    EXPECT_TRUE(op.messages.empty());
}

// Each bad field's message: StringerPage.EachBadFieldGivesItsMessageAndKeepsItsText.
TEST_F(MiterRisePage, FixedTopWidthAndStringersToCutHaveRulesOfTheirOwn)
{
    // The fixed top width only while the top cut is "CUT"; its refusal keeps the
    // remembered width (the exit save writes no 0 the text never said).
    page.activate();
    f().select(FieldId::TopCut, 3);
    const float width = session.stringer.topCutWidth;
    f().setText(FieldId::FixedTopWidth, "4-");
    op.messages.clear();
    EXPECT_FALSE(page.ReadAndValidate());
    EXPECT_EQ(op.messages, std::vector<std::string>{"Fixed Length for top run: type inches as 7.375 or 7 3/8."});
    EXPECT_EQ(session.stringer.topCutWidth, width);
    EXPECT_EQ(f().text(FieldId::FixedTopWidth), "4-");
    f().setText(FieldId::FixedTopWidth, "3.5");
    // Stringers To Cut that is no number counts as 0, without a message.
    f().setText(FieldId::StringersToCut, "two");
    op.messages.clear();
    EXPECT_TRUE(page.ReadAndValidate());
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(page.invalidField().has_value()); // the mended width reads again
    EXPECT_EQ(f().text(FieldId::StringersToCut), "0");
    EXPECT_EQ(session.pages.stringersToCut, 0);
}

TEST_F(MiterRisePage, FieldsAreCheckedInPageOrder)
{
    // Every field bad at once: each validation names the next one and empties it.
    const FieldId order[] = {FieldId::Rises,       FieldId::RiseHeight,      FieldId::RoughCut,
                             FieldId::BottomExtra, FieldId::TopExtra,        FieldId::BottomAllowance,
                             FieldId::TopAllowance, FieldId::FixedTopWidth};
    f().select(FieldId::TopCut, 3);
    for (FieldId id : order)
        f().setText(id, "?");
    // The operator mends each field the page names.
    while (!page.ReadAndValidate()) {
        ASSERT_LE(op.focused.size(), std::size(order));
        f().setText(op.focused.back(), op.focused.back() == FieldId::Rises ? "12" : "1");
    }
    EXPECT_EQ(op.focused, std::vector<FieldId>(std::begin(order), std::end(order)));
    EXPECT_EQ(op.messages.front(), "Number of Rises must be positive.");
    EXPECT_EQ(op.messages.back(), "Fixed Length for top run: type inches as 7.375 or 7 3/8.");
}

TEST_F(MiterRisePage, EditCheckFlagDecidesWhetherZeroLengthsPass)
{
    // 0 rises: the quiet read does not recompute, the flag stays clear, and leaving the
    // page accepts the 0.
    f().setText(FieldId::Rises, "0");
    page.editLeft(FieldId::Rises);
    EXPECT_FALSE(session.pages.editCheck);
    EXPECT_TRUE(page.leave());
    EXPECT_TRUE(op.messages.empty());

    // A recompute whose validation fails keeps the flag: now 0 rises are refused too.
    f().setText(FieldId::Rises, "12");
    f().setText(FieldId::TopAllowance, "-1");
    page.editLeft(FieldId::TopAllowance);
    EXPECT_TRUE(session.pages.editCheck);
    EXPECT_EQ(op.messages, std::vector<std::string>{"Top Allowance must be positive."});
    f().setText(FieldId::TopAllowance, "0"); // mended
    f().setText(FieldId::Rises, "0");
    EXPECT_FALSE(page.leave());
    EXPECT_EQ(op.messages.back(), "Number of Rises must be positive.");
    EXPECT_EQ(f().text(FieldId::Rises), "0");

    // A recompute that passes clears it.
    f().setText(FieldId::Rises, "12");
    page.editLeft(FieldId::Rises);
    EXPECT_FALSE(session.pages.editCheck);

    // The flag is shared with the Open Rise page: set there, it refuses here.
    session.pages.editCheck = true;
    f().setText(FieldId::RoughCut, "0");
    EXPECT_FALSE(page.leave());
    EXPECT_EQ(op.messages.back(), "Rough Cut must be positive.");
}

TEST_F(MiterRisePage, FixedTopWidthTakesInputOnlyForACutTop)
{
    // Choosing CUT enables the edit at once; the validation of the recompute fills an
    // empty edit with the remembered width and takes it.
    f().select(FieldId::TopCut, 3);
    page.listChanged(FieldId::TopCut);
    EXPECT_TRUE(f()[FieldId::FixedTopWidth].enabled);
    EXPECT_EQ(f().text(FieldId::FixedTopWidth), "3.500");
    EXPECT_EQ(page.job().topCut, 3);

    f().setText(FieldId::FixedTopWidth, "4.25");
    page.editLeft(FieldId::FixedTopWidth);
    EXPECT_EQ(session.stringer.topCutWidth, 4.25f);
    const float cutLength = session.writer.maxY;

    // Another top: disabled, the remembered width kept, and a typed one ignored.
    f().select(FieldId::TopCut, 0);
    page.listChanged(FieldId::TopCut);
    EXPECT_FALSE(f()[FieldId::FixedTopWidth].enabled);
    f().setText(FieldId::FixedTopWidth, "9");
    page.editLeft(FieldId::FixedTopWidth);
    EXPECT_EQ(session.stringer.topCutWidth, 4.25f);
    EXPECT_NE(session.writer.maxY, cutLength);

    // Without all three lengths nothing recomputes, but the edit still follows the top.
    f().setText(FieldId::Rises, "");
    page.editLeft(FieldId::Rises);
    f().select(FieldId::TopCut, 3);
    page.listChanged(FieldId::TopCut);
    EXPECT_TRUE(f()[FieldId::FixedTopWidth].enabled);
}

std::vector<PreviewRecord> Recorded(PreviewRecorder& recorder)
{
    std::vector<PreviewRecord> records(recorder.count());
    recorder.setReposition();
    for (size_t i = 0; i < records.size(); ++i)
        recorder.read(records[i], i);
    return records;
}

TEST_F(MiterRisePage, RecomputeDrawsOnePairWhereTheStringerIsPlaced)
{
    // A new bottom cut moves the stringer along the board: the mitres drawn must follow
    // it, not the placement of the job before.
    f().select(FieldId::BottomCut, 2);
    page.listChanged(FieldId::BottomCut);
    const std::vector<PreviewRecord> drawn = Recorded(session.recorder);
    // One pair, drawn with the stringer placed first.
    GenerateMiterRiseStringer(session, page.job(), onPagesY());
    BeginPreview(session);
    GenerateMiterCut(session, page.job(), onPagesY());
    GenerateMiterRiseStringer(session, page.job(), onPagesY());
    EXPECT_EQ(drawn, Recorded(session.recorder));
}

TEST_F(MiterRisePage, ShiftTwiceThenClear)
{
    const std::vector<float>& y = session.pages.miterFixtureY;
    const float own = session.stringer.fixtures[2].y;
    ASSERT_EQ(y[2], own);
    f().setText(FieldId::ShiftDistance, "10");
    page.buttonClicked(PageButton::ShiftStringer);
    page.buttonClicked(PageButton::ShiftStringer);
    EXPECT_EQ(y[2], own + 20.0f);
    EXPECT_EQ(y[0], session.stringer.fixtures[0].y); // the other fixtures stay
    // The recompute places the stringer 20 further along: its program starts there.
    TempDir out;
    EXPECT_NE(directPair(out).find(CFormat("G92.1 X46.000 Y%.3f ", own + 20.0)), std::string::npos);

    page.buttonClicked(PageButton::ClearYPosition);
    EXPECT_EQ(y[2], own);
    EXPECT_EQ(f().text(FieldId::ShiftDistance), page.materialLengthText()); // "0", then the recompute's offer

    // With no fixture selected the buttons change nothing.
    f().select(FieldId::Fixture, -1);
    f().setText(FieldId::ShiftDistance, "5");
    page.buttonClicked(PageButton::ShiftStringer);
    EXPECT_EQ(y, (std::vector<float>{session.stringer.fixtures[0].y, session.stringer.fixtures[1].y, own}));
}

TEST(FixtureShift, DistanceTextAndPositions)
{
    StringerSettings settings;
    settings.fixtures = {Fixture{"A", 0.0f, 0.0f, 3.0f}, Fixture{"B", 0.0f, 0.0f, 7.0f}};
    std::vector<float> positions; // grows to the fixture list on first use
    EXPECT_TRUE(ShiftFixtureY(positions, settings, 1, "12.5"));
    EXPECT_EQ(positions, (std::vector<float>{3.0f, 19.5f}));
    EXPECT_TRUE(ShiftFixtureY(positions, settings, 1, "abc")); // no number: no move
    EXPECT_EQ(positions[1], 19.5f);
    EXPECT_FALSE(ShiftFixtureY(positions, settings, 2, "1"));
    std::string distance = "12.5";
    EXPECT_FALSE(ClearFixtureY(positions, settings, -1, distance));
    EXPECT_EQ(positions[1], 19.5f);
    EXPECT_TRUE(ClearFixtureY(positions, settings, 1, distance));
    EXPECT_EQ(positions[1], 7.0f);
    EXPECT_EQ(distance, "0");

    OfferLengthAsShiftDistance(distance, "120.250");
    EXPECT_EQ(distance, "120.250");
    OfferLengthAsShiftDistance(distance, "99.000"); // a distance is kept
    EXPECT_EQ(distance, "120.250");
    AddLengthToShiftDistance(distance, "99.000");
    EXPECT_EQ(distance, "219.250");
}

TEST_F(MiterRisePage, ReturnStringerShowsOnlyForABatchJob)
{
    EXPECT_TRUE(page.showsButton(PageButton::ShiftStringer));
    EXPECT_TRUE(page.showsButton(PageButton::ClearYPosition));
    EXPECT_FALSE(page.showsButton(PageButton::ReturnStringer));
    session.pages.miterRise.fromBatch = true;
    EXPECT_TRUE(page.showsButton(PageButton::ReturnStringer));
}

class MiterRiseRun : public MiterRisePage {
protected:
    void SetUp() override
    {
        MiterRisePage::SetUp();
        controller = test::UseControllerFolder(session, dir.path());
        f().setText(FieldId::StringersToCut, "4");
    }
    fs::path controller;
};

TEST_F(MiterRiseRun, ProgramIsTheMiterCutFollowedByTheStringer)
{
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(op.messages.empty());
    const std::string program = TempDir::ReadWhole(controller / "stringer.tap");
    EXPECT_EQ(program.rfind("[Miter Cut]\r\n", 0), 0u);
    EXPECT_NE(program.find("\r\n[MiterRise Stringer]\r\n"), std::string::npos);
    EXPECT_EQ(dir.read("jobs.tap"), "L203 \"" + (controller / "stringer.tap").string() + "\" T4 C2 S1");
    EXPECT_EQ(f().text(FieldId::ShiftDistance), page.materialLengthText());
    EXPECT_EQ(op.minimised, 1);

    TempDir out;
    EXPECT_EQ(directPair(out), program);
}

TEST_F(MiterRiseRun, AFieldRefusedByTheLastRecomputeStillCutsWhereTheStringerIs)
{
    // The recompute placed the stringer with a top allowance of 0.5; then the allowance
    // is refused and emptied (0): the Run's mitres must follow the stringer it writes.
    f().setText(FieldId::TopAllowance, "0.5");
    page.editLeft(FieldId::TopAllowance);
    f().setText(FieldId::TopAllowance, "-1");
    page.editLeft(FieldId::TopAllowance);
    EXPECT_EQ(page.job().topAllowance, 0.5f); // the last valid value stays while refused
    f().setText(FieldId::TopAllowance, "0");  // mended to 0 without a recompute
    op.messages.clear();
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.job().topAllowance, 0.0f);
    TempDir out;
    EXPECT_EQ(directPair(out), TempDir::ReadWhole(controller / "stringer.tap"));
}

// The Runs refused: StringerPage.RefusedRunsWriteNothing.

} // namespace
} // namespace torvelix
