// Values beyond what a stair or a router table can have, entering by a page field, a
// configuration file or straight into the settings in memory: refused with a message
// that names the field or the line and the range, never turned into a program. And the
// loops whose step comes from such values: each ends.

#include "shared/PageSession.h"
#include "gcode/GcodeWriter.h"
#include "gcode/ProgramFraming.h"
#include "settings/SettingsLifecycle.h"
#include "pages/BoxConfigController.h"
#include "pages/BoxPageController.h"
#include "pages/MiterRiseConfigController.h"
#include "pages/OpenConfigController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRiseConfigController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"
#include "util/CText.h"
#include "util/Limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(Limits, RangesAndTheirMessages)
{
    EXPECT_EQ(OutOfRangeMessage("Rise Height", Limit::RiseHeight), "Rise Height must be between 1 and 24 inches.");
    EXPECT_EQ(OutOfRangeMessage("Number of Rises", Limit::Rises), "Number of Rises must be between 1 and 100.");
    struct Case {
        Limit limit;
        double value;
        bool in;
    } cases[] = {
        {Limit::RiseHeight, 1.0, true},    {Limit::RiseHeight, 24.0, true},
        {Limit::RiseHeight, 0.999, false}, {Limit::RiseHeight, 24.001, false},
        {Limit::Rises, 100, true},         {Limit::Rises, 101, false},
        {Limit::Run, std::nan(""), false}, {Limit::Run, HUGE_VAL, false},
        {Limit::Clearance, -HUGE_VAL, false}, {Limit::TablePosition, -15.0, true},
        {Limit::Feed, 10000, true},        {Limit::Feed, 10001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InRange(c.limit, c.value), c.in) << static_cast<int>(c.limit) << " " << c.value;
}

// --------------------------------------------------------------------- page fields

class RangedPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::FillTestShop(session, dir.path());
        page.activate();
        op.messages.clear();
    }

    TempDir dir;
    PageSession session;
    RecordingOperator op;
    OpenPageController page{session, op};
};

TEST_F(RangedPage, ANumberBeyondItsRangeIsRefusedAndTheJobKeepsItsValue)
{
    struct Case {
        FieldId field;
        const char* text;
        const char* message;
    } cases[] = {
        {FieldId::RiseHeight, "25", "Rise Height must be between 1 and 24 inches."},
        {FieldId::RiseHeight, "0.5", "Rise Height must be between 1 and 24 inches."},
        {FieldId::RoughCut, "999999999999999999999999999999999999999", "Rough Cut (run) must be between 1 and 48 inches."},
        {FieldId::Rises, "101", "Number of Rises must be between 1 and 100."},
        {FieldId::Rises, "99999999999999", "Number of Rises must be between 1 and 100."},
        {FieldId::TopExtra, "500", "Top Extra Material must be between -120 and 120 inches."},
        {FieldId::BottomAllowance, "49", "Bottom Allowance must be between -48 and 48 inches."},
        {FieldId::StringersToCut, "5000", "Stringers to Cut must be between 0 and 1000."},
    };
    const StairJob before = page.job();
    for (const Case& c : cases) {
        op.messages.clear();
        const std::string good = page.fields().text(c.field);
        page.fields().setText(c.field, c.text);
        page.editLeft(c.field);
        if (c.field == FieldId::TopExtra || c.field == FieldId::BottomAllowance || c.field == FieldId::StringersToCut) {
            EXPECT_FALSE(page.run()) << c.text; // read by the Run's validation
        }
        ASSERT_FALSE(op.messages.empty()) << c.text;
        EXPECT_EQ(op.messages.front(), c.message) << c.text;
        ASSERT_TRUE(page.invalidField().has_value()) << c.text;
        EXPECT_EQ(page.invalidField()->id, c.field);
        EXPECT_EQ(page.invalidField()->message, c.message);
        EXPECT_EQ(page.materialLengthText(), "") << c.text;
        EXPECT_EQ(page.fields().text(c.field), c.text); // the operator's text stays to be mended
        // The job keeps the last valid values: the exit save writes no absurd number.
        EXPECT_EQ(page.job().riseHeight, before.riseHeight);
        EXPECT_EQ(page.job().run, before.run);
        EXPECT_EQ(page.job().rises, before.rises);
        EXPECT_EQ(page.job().topExtra, before.topExtra);
        // Mended, the page reads again.
        page.fields().setText(c.field, good);
        page.editLeft(c.field);
        EXPECT_FALSE(page.invalidField().has_value()) << c.text;
        EXPECT_NE(page.materialLengthText(), "") << c.text;
    }
}

// Text that does not read puts the page in its invalid state without a message box on
// every keystroke: the figures and the drawing are cleared, Run is refused, and the exit
// save keeps the last valid value, never a 0 the text never said.
TEST_F(RangedPage, UnreadableTextMakesThePageInvalidAndTheExitSaveKeepsTheLastValue)
{
    ASSERT_NE(page.materialLengthText(), "");
    int previewsBegun = 0;
    session.previewListener.begin = [&previewsBegun] { ++previewsBegun; };
    for (const char* text : {"abc", "7..x", "-"}) {
        op.messages.clear();
        page.fields().setText(FieldId::RiseHeight, text);
        page.editLeft(FieldId::RiseHeight);
        EXPECT_TRUE(op.messages.empty()) << text; // shown beside the field, not in a box
        ASSERT_TRUE(page.invalidField().has_value()) << text;
        EXPECT_EQ(page.invalidField()->id, FieldId::RiseHeight);
        EXPECT_EQ(page.invalidField()->message, "Rise Height: type inches as 7.375 or 7 3/8.");
        EXPECT_EQ(page.materialLengthText(), "");
        EXPECT_EQ(page.job().riseHeight, 7.375f);
        EXPECT_FALSE(page.run()) << text;
        EXPECT_FALSE(fs::exists(dir / "stringer.tap"));
    }
    EXPECT_GT(previewsBegun, 0); // the drawing of the old job was cleared
    EXPECT_TRUE(SaveSettings(session).empty());
    EXPECT_NE(dir.read("stringer.ini").find("open=v0.250 t1 s12 u10.250 i7.375 "), std::string::npos)
        << dir.read("stringer.ini");

    page.fields().setText(FieldId::RiseHeight, "7.5");
    page.editLeft(FieldId::RiseHeight);
    EXPECT_FALSE(page.invalidField().has_value());
    EXPECT_NE(page.materialLengthText(), "");
    EXPECT_EQ(page.job().riseHeight, 7.5f);
}

// Every length field reads inches as decimals or fractions; text that is neither names
// the field and the two ways to type it.
TEST_F(RangedPage, LengthFieldsReadFractions)
{
    struct Case {
        FieldId field;
        const char* text;
        float value;         // when read
        const char* message; // when refused ("" for none)
        const char* shown;   // the field's text after the page fills it again
    } cases[] = {
        {FieldId::RiseHeight, "7 3/8", 7.375f, "", "7.375"},
        {FieldId::RiseHeight, "7-3/8", 7.375f, "", "7.375"},
        {FieldId::RiseHeight, "7.375", 7.375f, "", "7.375"},
        {FieldId::RoughCut, "10 1/4", 10.25f, "", "10.250"},
        {FieldId::TopAllowance, "3/8", 0.375f, "", "0.375"},
        {FieldId::TopExtra, "1 1/2", 1.5f, "", "1.500"},
        // fractions finer than sixteenths read as they are, and a value that three
        // decimals do not hold is shown as its fraction again
        {FieldId::RiseHeight, "7 5/32", 7.15625f, "", "7 5/32"},
        {FieldId::RoughCut, "10 7/64", 10.109375f, "", "10 7/64"},
        {FieldId::TopAllowance, "13/100", 0.13f, "", "0.130"},
        {FieldId::TopExtra, "1 1/3", 1.33333333f, "", "1 1/3"},
        {FieldId::RiseHeight, "7 3/0", 0.0f, "Rise Height: type inches as 7.375 or 7 3/8.", ""},
        {FieldId::RiseHeight, "seven", 0.0f, "Rise Height: type inches as 7.375 or 7 3/8.", ""},
        {FieldId::TopAllowance, "-1/2", 0.0f, "Top Allowance must be a positive number.", ""},
    };
    for (const Case& c : cases) {
        page.activate();
        op.messages.clear();
        page.fields().setText(c.field, c.text);
        const bool read = page.ReadAndValidate();
        EXPECT_EQ(read, *c.message == '\0') << c.text;
        if (read) {
            const StairJob& job = page.job();
            const float value = c.field == FieldId::RiseHeight ? job.riseHeight
                : c.field == FieldId::RoughCut                 ? job.run
                : c.field == FieldId::TopAllowance             ? job.topAllowance
                                                               : job.topExtra;
            EXPECT_EQ(value, c.value) << c.text;
            page.FillControls();
            EXPECT_EQ(page.fields().text(c.field), c.shown) << c.text;
        } else {
            EXPECT_EQ(op.messages, std::vector<std::string>{c.message}) << c.text;
        }
    }
}

// A number that the readers would never let in, put into the settings in memory: the
// writer refuses it, whether it would have gone into a motion line or into a line of the
// framing (work offsets, the parked head's home, the end position); the Run fails with a
// message naming it, and the program the folder held before is left as it was.
TEST_F(RangedPage, TheWriterRefusesANumberNoRouterShouldReceive)
{
    // The head that cuts a one-sided stringer, on every fixture.
    auto cutWith = [](PageSession& s, int head) {
        s.pages.open.stringerType = kLeft;
        for (Fixture& fixture : s.stringer.fixtures)
            fixture.leftSpindle = fixture.rightSpindle = head;
    };
    struct Case {
        const char* what;
        std::function<void(PageSession&)> spoil;
        const char* named; // the word and line the refusal names
    } cases[] = {
        {"clearance inf", [](PageSession& s) { s.stringer.clearance = kInf; }, "the Z word of a rapid move"},
        {"fixture X inf", [](PageSession& s) { for (Fixture& f : s.stringer.fixtures) f.x = kInf; },
         "the X word of the work offsets"},
        {"fixture Y 1e6", [](PageSession& s) { for (Fixture& f : s.stringer.fixtures) f.y = 1.0e6f; },
         "the Y word of the work offsets"},
        {"home X nan, the W head cuts", [&](PageSession& s) { cutWith(s, kHeadW); s.setup.homeX = kNan; },
         "the X word of the parked head's home"},
        {"home U -20000, the Z head cuts", [&](PageSession& s) { cutWith(s, kHeadZ); s.setup.homeU = -20000.0f; },
         "the U word of the parked head's home"},
        {"end Y -inf", [](PageSession& s) { s.setup.useYPos = 1; s.setup.endY = -kInf; },
         "the Y word of the end position"},
        {"end X 10000.5", [](PageSession& s) { s.setup.endX = 10000.5f; }, "the X word of the end position"},
    };
    for (const Case& c : cases) {
        PageSession spoilt;
        test::FillTestShop(spoilt, dir.path());
        c.spoil(spoilt);
        TempDir out;
        out.write("stringer.tap", "the program cut yesterday\r\n");
        spoilt.setup.autorunPath.clear();
        RecordingOperator runOp;
        runOp.saveAnswers.push_back(out / "stringer.tap");
        OpenPageController spoiltPage(spoilt, runOp);
        spoiltPage.activate();
        runOp.messages.clear();
        EXPECT_FALSE(spoiltPage.run()) << c.what;
        ASSERT_FALSE(runOp.messages.empty()) << c.what;
        EXPECT_EQ(runOp.messages.back().rfind(std::string("The program was not written: ") + c.named, 0), 0u)
            << c.what << ": " << runOp.messages.back();
        EXPECT_EQ(out.read("stringer.tap"), "the program cut yesterday\r\n") << c.what;
        EXPECT_FALSE(fs::exists(out / "jobs.tap")) << c.what;
    }
}

TEST(Writer, RefusalStopsTheRunAndNamesTheWord)
{
    TempDir dir;
    GcodeWriter writer;
    ASSERT_TRUE(writer.beginFileRun(WriterFamily::Open, (dir / "p.tap").string()));
    writer.SetPitch(7.5f, 10.0f);
    writer.MoveFeed(1.0f, 2.0f, 0.5f);
    writer.MoveRapid(kAbsent, kAbsent, kInf);
    writer.MoveFeed(3.0f, 4.0f, 0.5f); // after the refusal: not written
    EXPECT_EQ(writer.refusal(), "The program was not written: the Z word of a rapid move on line 2 of the program "
                                "is inf, not a number between -10000 and 10000.");
    EXPECT_FALSE(writer.closeOutput());
    EXPECT_FALSE(writer.lastFileRunOk());
    EXPECT_EQ(dir.read("p.tap").find('\n'), dir.read("p.tap").size() - 1); // the one line before it

    // Beyond +-10,000 and below the absent marker are refused too; the marker itself is no word.
    for (float z : {10000.5f, -12000.0f, kNan}) {
        GcodeWriter w;
        w.beginPreviewRun(WriterFamily::Open, nullptr, 0);
        w.MoveFeed(kAbsent, kAbsent, kAbsent);
        EXPECT_EQ(w.refusal(), "") << z;
        w.FeedZ(z);
        EXPECT_NE(w.refusal(), "") << z;
    }
}

// ------------------------------------------------------------- configuration files

TEST(ConfigFiles, AValueBeyondItsRangeIsNamedAndNotUsed)
{
    struct Case {
        const char* name;
        const char* content;
        std::function<void(PageSession&, Operator&)> load;
        const char* message;
        std::function<float(const PageSession&)> value; // the setting the refused value was for
        float kept;
    } cases[] = {
        {"bit.opn", "SCREEN=OPEN\r\n\r\nTOOLDIAMETER=inf\r\nTOOLNUMBER=3\r\n",
         [](PageSession& s, Operator& o) { OpenConfigController(s, o).load(); },
         "bit.opn, line 3: TOOLDIAMETER=inf: TOOLDIAMETER must be between 0 and 6 inches; the value is not used.",
         [](const PageSession& s) { return s.stringer.openPage.bitRadius; }, 0.25f},
        {"stair.box", "SCREEN=BOX\r\nTREADTHICKNESS=0\r\nRELIEF=inf\r\n",
         [](PageSession& s, Operator& o) { BoxConfigController(s, o).load(); },
         "stair.box, line 3: RELIEF=inf: RELIEF must be between 0 and 12 inches; the value is not used.",
         [](const PageSession& s) { return s.stringer.box.relief; }, 0.125f},
        {"mitre.mrs", "SCREEN=MIT\r\nTOOLDIAMETER=1e308\r\n",
         [](PageSession& s, Operator& o) { MiterRiseConfigController(s, o).load(); },
         "mitre.mrs, line 2: TOOLDIAMETER=1e308: TOOLDIAMETER must be between 0 and 6 inches; the value is not used.",
         [](const PageSession& s) { return s.stringer.miterRisePage.routerRadius; }, 0.3f},
        {"rise.ors", "SCREEN=OPENRISE\r\nNOSE=-nan\r\n",
         [](PageSession& s, Operator& o) { OpenRiseConfigController(s, o).load(); },
         "rise.ors, line 2: NOSE=-nan: NOSE must be between -24 and 24 inches; the value is not used.",
         [](const PageSession& s) { return s.stringer.openRisePage.noseLength; }, 1.25f},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        test::FillTestShop(session, dir.path());
        session.stringer.box.relief = 0.125f;
        session.stringer.miterRisePage.routerRadius = 0.3f;
        session.stringer.openRisePage.noseLength = 1.25f;
        dir.write(c.name, c.content);
        RecordingOperator op;
        op.openAnswers.push_back(dir / c.name);
        c.load(session, op);
        ASSERT_EQ(op.messages.size(), 1u) << c.name;
        std::string expected = c.message;
        EXPECT_EQ(op.messages[0], expected) << c.name;
        EXPECT_EQ(c.value(session), c.kept) << c.name;
        EXPECT_EQ(dir.read(c.name), c.content); // the file is the operator's
    }
}

// Opens a configuration dialog, types text into one of its fields and confirms the
// dialog; returns the setting the field sets.
using TypedSetting = std::function<float(PageSession&, Operator&, const std::string&)>;
template <typename Dialog>
TypedSetting TypeInto(std::function<std::string&(Dialog&)> field, std::function<void(Dialog&)> confirm,
                      std::function<float(const PageSession&)> setting)
{
    return [=](PageSession& s, Operator& o, const std::string& text) {
        Dialog dialog(s, o);
        dialog.open();
        field(dialog) = text;
        confirm(dialog);
        return setting(s);
    };
}

// What the operator types into a configuration dialog: lengths read as inches the way
// the pages read them, each held to its range; a value refused is not taken.
TEST(ConfigDialogs, LengthsReadInchesAndAreHeldToTheirRanges)
{
    using Typed = TypedSetting;
    using Setting = std::function<float(const PageSession&)>;
    const auto box = [](BoxField id, Setting setting) {
        return TypeInto<BoxConfigController>([id](auto& d) -> std::string& { return d.text(id); },
                                              [](auto& d) { d.ok(); }, setting);
    };
    const auto mitre = [](std::string MiterRiseConfigController::*text, Setting setting) {
        return TypeInto<MiterRiseConfigController>([text](auto& d) -> std::string& { return d.*text; },
                                                    [](auto& d) { d.ok(); }, setting);
    };
    const auto openRise = [](std::string OpenRiseConfigController::*text, Setting setting) {
        return TypeInto<OpenRiseConfigController>([text](auto& d) -> std::string& { return d.*text; },
                                                   [](auto& d) { d.check(); }, setting);
    };
    const Typed boxTread = box(BoxField::TreadThickness, [](const PageSession& s) { return s.stringer.box.treadThickness; });
    const Typed boxRelief = box(BoxField::Relief, [](const PageSession& s) { return s.stringer.box.relief; });
    const Typed boxRouteBit =
        box(BoxField::RouteDiameter, [](const PageSession& s) { return s.stringer.bits.boxRouteRadius; });
    const Typed boxWedgeAngle = box(BoxField::WedgeAngle, [](const PageSession& s) { return s.stringer.box.wedgeAngle; });
    const Typed mitreBit = mitre(&MiterRiseConfigController::miterDiameterText,
                                 [](const PageSession& s) { return s.stringer.miterRisePage.routerRadius; });
    const Typed mitreCutoffBit = mitre(&MiterRiseConfigController::cutoffDiameterText,
                                       [](const PageSession& s) { return s.stringer.miterRisePage.cutoffRadius; });
    const Typed riseTread = openRise(&OpenRiseConfigController::treadThicknessText,
                                     [](const PageSession& s) { return s.stringer.openRisePage.treadThickness; });
    const Typed riseNose = openRise(&OpenRiseConfigController::noseLengthText,
                                    [](const PageSession& s) { return s.stringer.openRisePage.noseLength; });
    const Typed riseStepBit = openRise(&OpenRiseConfigController::stepDiameterText,
                                       [](const PageSession& s) { return s.stringer.bits.openRiseStepRadius; });
    const Typed openBit = TypeInto<OpenConfigController>(
        [](auto& d) -> std::string& { return d.diameterText; }, [](auto& d) { d.ok(); },
        [](const PageSession& s) { return s.stringer.openPage.bitRadius; });
    constexpr float kRefused = -1.0f; // the value is left as the dialog leaves a refused one
    struct Case {
        const char* what;
        const Typed& type;
        const char* text;
        const char* message; // "" when the value is taken
        float value;         // the setting afterwards (a diameter's radius); kRefused: not checked
    } cases[] = {
        {"box tread, mixed number", boxTread, "1 1/16", "", 1.0625f},
        {"box tread, words", boxTread, "one inch", "Tread Thickness: type inches as 7.375 or 7 3/8.", kRefused},
        {"box tread, negative", boxTread, "-1", "Tread Thickness must be positive.", kRefused},
        {"box relief, beyond", boxRelief, "13", "Relief must be between 0 and 12 inches.", kRefused},
        {"box route bit, fraction", boxRouteBit, "1/2", "", 0.25f},
        {"box route bit, beyond", boxRouteBit, "6 1/2", "Box Route Bit Diameter must be between 0 and 6 inches.",
         kRefused},
        {"box wedge angle, beyond", boxWedgeAngle, "400", "Wedge Angle must be between -360 and 360 degrees.",
         kRefused},
        {"mitre bit, fraction", mitreBit, "3/4", "", 0.375f},
        {"mitre bit, beyond", mitreBit, "7", "Miter Bit Diameter must be between 0 and 6 inches.", kRefused},
        {"mitre cutoff bit, exponent", mitreCutoffBit, "1e308",
         "Cutoff Bit Diameter: type inches as 7.375 or 7 3/8.", kRefused},
        {"open rise tread, dash", riseTread, "1-1/8", "", 1.125f},
        {"open rise nose, beyond", riseNose, "25", "Nose must be between -24 and 24 inches.", kRefused},
        {"open rise step bit, fraction", riseStepBit, "5/8", "", 0.3125f},
        {"open bit, fraction", openBit, "5/8", "", 0.3125f},
        {"open bit, inf", openBit, "inf", "Tool Diameter: type inches as 7.375 or 7 3/8.", 0.25f},
        {"open bit, beyond", openBit, "12", "Tool Diameter must be between 0 and 6 inches.", 0.25f},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PageSession session;
        test::FillTestShop(session, dir.path());
        // A shop whose dialogs all confirm as they open.
        session.stringer.box = {1.0f, 0.0625f, 0.0625f, 0.75f, 0.75f, 0.125f, 0.5f, 1.0f, 5.0f};
        Bits& bits = session.stringer.bits;
        bits.boxRouteRadius = bits.cutoffRadius = bits.openRiseStepRadius = bits.openRiseCutoffRadius = 0.25f;
        bits.boxRouteTool = bits.openRiseStepTool = 1;
        bits.cutoffTool = bits.openRiseCutoffTool = 2;
        bits.drillDepth = 0.5f;
        session.stringer.miterRisePage.routerRadius = session.stringer.miterRisePage.cutoffRadius = 0.25f;
        session.stringer.miterRisePage.routerTool = 1;
        session.stringer.miterRisePage.cutoffTool = 2;
        session.stringer.openRisePage.treadThickness = 1.0f;
        session.stringer.openRisePage.noseLength = 1.0f;
        RecordingOperator op;
        const float value = c.type(session, op, c.text);
        const std::string shown = op.messages.empty() ? "" : op.messages.back();
        EXPECT_EQ(shown, c.message) << c.what;
        if (c.value != kRefused) {
            EXPECT_EQ(value, c.value) << c.what;
        }
    }
}

// ------------------------------------------------------------------------- loops

// Each of these once ran for minutes or for ever; now each returns (no timing here:
// finishing is the test).
TEST(Loops, EveryLoopWhoseStepComesFromInputEnds)
{
    GcodeWriter writer;
    writer.SetPitch(7.5f, 10.0f);
    // Pins every millionth of an inch, a point far up the table.
    const double d = PinDistance(writer, {6.0f, 30.0f, 1e-6f, 1.5f}, 0.0f, 900.0f, 2.0f);
    EXPECT_LT(std::fabs(d), 1e-5);
    // A point whose distances are nan, or a safe distance of inf.
    for (FixturePins pins : {FixturePins{6.0f, 30.0f, 24.0f, 1.5f}, FixturePins{6.0f, 30.0f, 24.0f, kInf}}) {
        GcodeWriter w;
        w.SetPitch(7.5f, 10.0f);
        AvoidPins(w, pins, std::nan(""), 0.25);
        AvoidPins(w, pins, 1e30, -1e30);
    }
    // An arc of a radius beyond a mile is cut in a bounded number of chords.
    GcodeWriter arc;
    arc.beginPreviewRun(WriterFamily::Box, nullptr, 0);
    arc.ArcByChords(0.0f, 0.0f, 0.0f, 1.0f, -1e7f, 0.5f);

    // A material of a million passes down the board (beyond what the reader lets in).
    TempDir dir;
    PageSession session;
    test::FillTestShop(session, dir.path());
    for (Material& m : session.stringer.materials) {
        m.cutoffPasses = 1000000;
        m.mitrePasses = 1000000;
        m.offsetPasses = 1000000;
    }
    RecordingOperator op;
    OpenPageController open(session, op);
    open.activate();
    BoxPageController box(session, op);
    box.activate();
}

} // namespace
} // namespace torvelix
