// Bit sizes keep what the operator typed through stringer.ini and the configuration
// files: a size typed with up to four decimals comes back as it was typed, and a file of
// three-decimal sizes is written as it always was.

#include "shared/PageSession.h"
#include "settings/StringerFile.h"
#include "pages/BoxConfigController.h"
#include "pages/MiterRiseConfigController.h"
#include "pages/OpenConfigController.h"
#include "pages/OpenRiseConfigController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

using test::RecordingOperator;
using test::TempDir;

// The diameters an operator types; half of each is the radius held.
const char* const kTyped[] = {"0.375", "0.1875", "0.3751", "0.063", "1.0625", "0.0001"};

TEST(KeptDecimals, ThreeDecimalsUnlessMoreAreNeeded)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.375, "0.375"},         {0.1875, "0.1875"},   {0.09375, "0.09375"}, {7.5, "7.500"},
        {0.1875f / 2.0f, "0.09375"}, {0.188, "0.188"},  {-0.0, "-0.000"},     {0.18755f, "0.18755"},
        {1.0 / 3.0, "0.333333"},  {12345.5, "12345.500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptDecimals(c.value), c.text) << c.value;
}

// Every bit of stringer.ini, set as the dialogs set it from a typed diameter, written
// and read back: the same radius, and twice it shows as typed.
TEST(BitSizes, StringerIniKeepsTypedDiameters)
{
    for (const char* typed : kTyped) {
        const float radius = ToFloat(CStrtod(typed) / 2.0);
        StringerSettings written;
        written.bits.boxRouteRadius = written.bits.cutoffRadius = written.bits.miterRadius = radius;
        written.bits.openRiseStepRadius = written.bits.openRiseCutoffRadius = radius;
        written.miterRisePage.routerRadius = written.miterRisePage.cutoffRadius = radius;
        written.openPage.bitRadius = radius;
        TempDir dir;
        ASSERT_TRUE(WriteStringerFile(dir.path(), written));
        StringerSettings read;
        ASSERT_TRUE(ReadStringerFile(dir.path(), read).ok) << typed;
        EXPECT_EQ(read.bits, written.bits) << typed;
        EXPECT_EQ(read.miterRisePage, written.miterRisePage) << typed;
        EXPECT_EQ(read.openPage.bitRadius, radius) << typed;
        EXPECT_EQ(KeptDecimals(2.0 * read.openPage.bitRadius), typed);
    }
    // A three-decimal file is written as it always was.
    TempDir dir;
    StringerSettings plain;
    plain.bits.boxRouteRadius = 0.25f;
    plain.bits.openRiseCutoffRadius = 0.125f;
    plain.openPage.bitRadius = 0.1875f;
    ASSERT_TRUE(WriteStringerFile(dir.path(), plain));
    const std::string text = dir.read("stringer.ini");
    EXPECT_NE(text.find("boxroute=d0.500 t"), std::string::npos) << text;
    EXPECT_NE(text.find("openriseroute=d0.000 t0 c0.125 l0"), std::string::npos) << text;
    EXPECT_NE(text.find("open=v0.1875 t"), std::string::npos) << text;
}

// A page's remembered rise and run come back from stringer.ini as the same values: a
// rise of 105 1/2 in over 14 rises stays 211/28 (its total 105.500 in); three-decimal
// values are written as they always were.
TEST(BitSizes, StringerIniKeepsTheRisesAndRunsEntered)
{
    const float rise = ToFloat(105.5 / 14.0);
    const float run = ToFloat(100.0 / 12.0);
    StringerSettings written;
    for (float* value : {&written.boxPage.riseHeight, &written.openPage.riseHeight,
                         &written.miterRisePage.riseHeight, &written.openRisePage.riseHeight})
        *value = rise;
    for (float* value : {&written.boxPage.run, &written.openPage.run, &written.miterRisePage.run,
                         &written.openRisePage.run})
        *value = run;
    TempDir dir;
    ASSERT_TRUE(WriteStringerFile(dir.path(), written));
    StringerSettings read;
    ASSERT_TRUE(ReadStringerFile(dir.path(), read).ok);
    for (float value : {read.boxPage.riseHeight, read.openPage.riseHeight, read.miterRisePage.riseHeight,
                        read.openRisePage.riseHeight})
        EXPECT_EQ(value, rise);
    for (float value : {read.boxPage.run, read.openPage.run, read.miterRisePage.run, read.openRisePage.run})
        EXPECT_EQ(value, run);
    EXPECT_EQ(CFormat("%.3f", 14.0 * static_cast<double>(read.openPage.riseHeight)), "105.500");

    StringerSettings plain;
    plain.openPage.rises = 12;
    plain.openPage.riseHeight = 7.375f;
    plain.openPage.run = 10.25f;
    TempDir plainDir;
    ASSERT_TRUE(WriteStringerFile(plainDir.path(), plain));
    EXPECT_NE(plainDir.read("stringer.ini").find(" s12 u10.250 i7.375 "), std::string::npos);
}

// Each configuration dialog: a diameter typed, stored, saved to its file, the settings
// cleared, the file loaded: the field shows what was typed and the radius is half of it.
TEST(BitSizes, ConfigurationFilesKeepTypedDiameters)
{
    for (const char* typed : kTyped) {
        TempDir dir;
        PageSession session;
        test::FillTestShop(session, dir.path());
        // A shop whose dialogs pass: box construction, tool numbers and the open rise
        // page's construction set.
        session.stringer.box = {1.0f, 0.063f, 0.125f, 0.5f, 0.75f, 0.25f, 0.5f, 1.125f, 7.0f, 0, 0, 6.5f, 0.0625f};
        session.stringer.bits.boxRouteTool = session.stringer.bits.openRiseStepTool = 1;
        session.stringer.bits.cutoffTool = session.stringer.bits.openRiseCutoffTool = 2;
        session.stringer.bits.drillDepth = 0.75f;
        session.stringer.miterRisePage.routerTool = 3;
        session.stringer.miterRisePage.cutoffTool = 4;
        OpenRiseRemembered& openRisePage = session.stringer.openRisePage;
        openRisePage.treadThickness = 1.0f;
        openRisePage.cornerRadius = 0.25f;
        openRisePage.noseLength = 1.0f;
        openRisePage.offset = 0.5f;
        RecordingOperator op;
        const float radius = ToFloat(CStrtod(typed) / 2.0);
        SCOPED_TRACE(typed);

        // The dialog's file saved (the dialogs name it in upper case), the radii
        // cleared by clear, the file loaded and the dialog opened again.
        auto roundTrip = [&](auto& dialog, const char* extension, auto clear) {
            op.saveAnswers.push_back(dir / (std::string("a.") + extension));
            dialog.save();
            clear();
            op.openAnswers.push_back(dir / (std::string("A.") + extension));
            dialog.load();
            dialog.open();
        };
        auto lastMessage = [&] { return op.messages.empty() ? std::string() : op.messages.back(); };
        Bits& bits = session.stringer.bits;
        MiterRiseRemembered& miterBits = session.stringer.miterRisePage;

        OpenConfigController open(session, op);
        open.open();
        open.diameterText = typed;
        open.ok();
        roundTrip(open, "opn", [&] { session.stringer.openPage.bitRadius = 0.0f; });
        EXPECT_EQ(open.diameterText, typed);
        EXPECT_EQ(session.stringer.openPage.bitRadius, radius);

        OpenRiseConfigController openRise(session, op);
        openRise.open();
        openRise.stepDiameterText = openRise.cutoffDiameterText = typed;
        EXPECT_TRUE(openRise.check()) << lastMessage();
        roundTrip(openRise, "ors", [&] { bits.openRiseStepRadius = bits.openRiseCutoffRadius = 0.0f; });
        EXPECT_EQ(openRise.stepDiameterText, typed);
        EXPECT_EQ(openRise.cutoffDiameterText, typed);
        EXPECT_EQ(bits.openRiseCutoffRadius, radius);

        MiterRiseConfigController miter(session, op);
        miter.open();
        miter.miterDiameterText = miter.cutoffDiameterText = typed;
        EXPECT_FALSE(miter.ok().has_value()) << lastMessage();
        roundTrip(miter, "mrs", [&] { miterBits.routerRadius = miterBits.cutoffRadius = 0.0f; });
        EXPECT_EQ(miter.miterDiameterText, typed);
        EXPECT_EQ(miter.cutoffDiameterText, typed);
        EXPECT_EQ(miterBits.cutoffRadius, radius);

        BoxConfigController box(session, op);
        box.open();
        box.text(BoxField::RouteDiameter) = box.text(BoxField::CutoffDiameter) = typed;
        EXPECT_TRUE(box.ok()) << lastMessage();
        roundTrip(box, "box", [&] { bits.boxRouteRadius = bits.cutoffRadius = 0.0f; });
        EXPECT_EQ(box.text(BoxField::RouteDiameter), typed);
        EXPECT_EQ(box.text(BoxField::CutoffDiameter), typed);
        EXPECT_EQ(bits.boxRouteRadius, radius);
    }
}

} // namespace
} // namespace torvelix
