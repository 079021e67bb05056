/*
 * Checks the controller that edits two cutter bits, a miter bit and a cutoff bit, as texts for a
 * diameter and a tool number each. The session remembers each bit as a radius, so values are
 * halved or doubled on the way between text, file and session. The fixture fills a shop in a
 * temporary folder, sets known bits and opens the controller; each test then saves, loads or
 * confirms and compares texts, remembered bits, file bytes and recorded messages. File dialogs
 * take their answers from queues on the recording operator, so an answer has to be queued before
 * the save or load that uses it.
 */
#include "shared/PageSession.h"
#include "pages/MiterRiseConfigController.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"
#include "support/TestShop.h"

#include <gtest/gtest.h>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::RecordingOperator;
using test::TempDir;

class MiterRiseConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::FillTestShop(session, dir.path());
        // Radii, not diameters: 0.25 here is shown as "0.500".
        session.stringer.miterRisePage.routerRadius = 0.25f;
        session.stringer.miterRisePage.routerTool = 4;
        session.stringer.miterRisePage.cutoffRadius = 0.1875f;
        session.stringer.miterRisePage.cutoffTool = 2;
        // Must come last, because opening fills the texts from the bits set above.
        config.open();
    }
    const MiterRiseRemembered& bits() const { return session.stringer.miterRisePage; }
    // Loads content as an .MRS file chosen in the open dialog.
    void loadFile(const std::string& content)
    {
        dir.write("in.mrs", content);
        // Queued before the load, which takes it as the operator's choice of file.
        op.openAnswers.push_back(dir / "in.mrs");
        config.load();
    }

    // Members are constructed in this order, so the session and the operator exist before the
    // controller is built on them.
    TempDir dir;
    PageSession session;
    RecordingOperator op;
    MiterRiseConfigController config{session, op};
};

TEST_F(MiterRiseConfig, OpensWithDiametersAndToolNumbers)
{
    EXPECT_EQ(config.miterDiameterText, "0.500");
    EXPECT_EQ(config.miterToolText, "4");
    EXPECT_EQ(config.cutoffDiameterText, "0.375");
    EXPECT_EQ(config.cutoffToolText, "2");
}

TEST_F(MiterRiseConfig, SaveWritesTheFileUnderItsOwnName)
{
    config.miterDiameterText = "0.5";
    config.miterToolText = "4";
    config.cutoffDiameterText = "0.375";
    config.cutoffToolText = "2";
    // The name is put in upper case: trim.MRS is written as TRIM.mrs and remembered as TRIM.MRS.
    op.saveAnswers.push_back(dir / "trim.MRS");
    config.save();
    EXPECT_EQ(dir.read("TRIM.mrs"), "SCREEN=MITERRISE\r\n\r\nTOOLDIAMETER=0.500\r\nTOOLNUMBER=4\r\n"
                                    "CUTOFFTOOLDIAMETER=0.375\r\nCUTOFFTOOLNUMBER=2\r\n");
    EXPECT_EQ(session.pages.miterRise.configurationFile, "TRIM.MRS");
    ASSERT_EQ(op.saveDialogs.size(), 1u);
    const FileDialog& dialog = op.saveDialogs[0];
    EXPECT_EQ(dialog.folder, dir.path());
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].text, "Cnc Files (*.mrs)");
    EXPECT_EQ(dialog.filters[0].pattern, "*.MRS");
    EXPECT_EQ(dialog.filters[1].text, "All Files (*.*)");
    EXPECT_TRUE(dialog.askBeforeReplacing);

    // Tool numbers go in as typed, but one line each; the diameters are taken unchecked.
    config.miterDiameterText = "abc";
    // Only the 7 may reach the file; the text after the break would otherwise become a second
    // SCREEN line.
    config.miterToolText = "7\r\nSCREEN=OPEN";
    // A name without an extension gets .mrs added.
    op.saveAnswers.push_back(dir / "odd");
    config.save();
    EXPECT_EQ(dir.read("ODD.mrs"), "SCREEN=MITERRISE\r\n\r\nTOOLDIAMETER=0.000\r\nTOOLNUMBER=7\r\n"
                                   "CUTOFFTOOLDIAMETER=0.375\r\nCUTOFFTOOLNUMBER=2\r\n");
    // Saving also stores the texts in the session, and "abc" reads as 0.
    EXPECT_EQ(bits().routerRadius, 0.0f);
    // The next dialog opens where the last file was chosen.
    op.openAnswers.push_back(std::nullopt);
    // The queued answer names no file; the call is made only to record the folder its dialog
    // starts in.
    config.load();
    EXPECT_EQ(op.openDialogs.back().folder, dir.path());
}

TEST_F(MiterRiseConfig, LoadReadsEveryKeyAndShowsIt)
{
    // The header may follow blank lines and a tab and be in lower case. A blank before a key, a
    // bracketed note after a value, mixed line ends and an unknown key all pass without a message.
    loadFile("\n\tscreen=miterrise\n\n TOOLDIAMETER=0.75 [inch]\nTOOLNUMBER=0x1F\nCUTOFFTOOLDIAMETER=0.25\r\n"
             "CUTOFFTOOLNUMBER=010\nOTHER=5\n");
    EXPECT_TRUE(op.messages.empty());
    // The file holds a diameter: 0.75 / 2 = 0.375.
    EXPECT_EQ(bits().routerRadius, 0.375f);
    EXPECT_EQ(bits().routerTool, 31);  // base 0: hexadecimal
    EXPECT_EQ(bits().cutoffRadius, 0.125f);
    EXPECT_EQ(bits().cutoffTool, 8);   // base 0: a leading 0 is octal
    EXPECT_EQ(config.miterDiameterText, "0.750");
    EXPECT_EQ(config.cutoffToolText, "8");
    EXPECT_EQ(session.pages.miterRise.configurationFile, "IN.MRS");
}

TEST_F(MiterRiseConfig, HeaderAndBodyLinesThatDoNotCount)
{
    // The deciding ten characters are "SCREEN=MIT", so MITER passes as well as MITERRISE.
    struct Case {
        const char* content;
        bool ours;
        float routerRadius; // after the load
    } cases[] = {
        {"SCREEN=MITER\nTOOLDIAMETER=1\n", true, 0.5f},      // the first 10 characters decide
        {"SCREEN=OPEN\nTOOLDIAMETER=1\n", false, 0.25f},
        {"TOOLDIAMETER=1\nSCREEN=MITERRISE\n", false, 0.25f}, // the first line with "="
        {"SCREEN=MITERRISE\n\tTOOLDIAMETER=1\n", true, 0.25f}, // a tab before the key: no match
        {"", false, 0.25f},
    };
    for (const Case& c : cases) {
        // Reset for each row, since an accepted diameter of 1 leaves 0.5 behind. A result of 0.25
        // then proves that the load left the radius alone.
        session.stringer.miterRisePage.routerRadius = 0.25f;
        op.messages.clear();
        loadFile(c.content);
        EXPECT_EQ(op.messages.empty(), c.ours) << c.content;
        if (!c.ours) {
            EXPECT_EQ(op.messages, std::vector<std::string>{"This file was not created by Corvane software."});
        }
        EXPECT_EQ(bits().routerRadius, c.routerRadius) << c.content;
    }
}

TEST_F(MiterRiseConfig, OkStoresEachFieldUntilTheFirstRefusal)
{
    // Fields are handled in page order and stored before they are judged. A refused one therefore
    // leaves 0 behind, even for "-1" or an empty text, while those after it keep the values from
    // SetUp.
    struct Case {
        const char* miter;
        const char* miterTool;
        const char* cutoff;
        const char* cutoffTool;
        std::optional<MiterRiseConfigField> refused;
        const char* message;
        MiterRiseRemembered after; // the bits after "OK"
    } cases[] = {
        {"0.75", "6", "0.5", "3", std::nullopt, "", {0.375f, 6, 0.25f, 3}},
        // The miter radius typed above the bad tool number is already stored.
        {"0.75", "0", "0.5", "3", MiterRiseConfigField::MiterTool, "Miter Tool Number must be positive.",
         {0.375f, 0, 0.1875f, 2}},
        {"0", "6", "0.5", "3", MiterRiseConfigField::MiterDiameter, "Miter Bit Diameter must be positive.",
         {0.0f, 4, 0.1875f, 2}},
        {"0.75", "6", "-1", "3", MiterRiseConfigField::CutoffDiameter, "Cutoff Bit Diameter must be positive.",
         {0.375f, 6, 0.0f, 2}},
        {"0.75", "6", "0.5", "", MiterRiseConfigField::CutoffTool, "Cutoff Tool Number must be positive.",
         {0.375f, 6, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        // Restores the starting bits and reopens the page, as the row before has overwritten them.
        SetUp();
        op.messages.clear();
        config.miterDiameterText = c.miter;
        config.miterToolText = c.miterTool;
        config.cutoffDiameterText = c.cutoff;
        config.cutoffToolText = c.cutoffTool;
        EXPECT_EQ(config.ok(), c.refused) << c.message;
        // Exact comparison holds because these radii are binary fractions, which a float stores
        // without rounding.
        EXPECT_EQ(bits().routerRadius, c.after.routerRadius) << c.message;
        EXPECT_EQ(bits().routerTool, c.after.routerTool) << c.message;
        EXPECT_EQ(bits().cutoffRadius, c.after.cutoffRadius) << c.message;
        EXPECT_EQ(bits().cutoffTool, c.after.cutoffTool) << c.message;
        if (c.refused) {
            EXPECT_EQ(op.messages, std::vector<std::string>{c.message});
            // Indexed by the refused field's enum value, so the order here must match the
            // enumerators. The refused text is emptied for retyping.
            const std::string* texts[] = {&config.miterDiameterText, &config.miterToolText,
                                          &config.cutoffDiameterText, &config.cutoffToolText};
            EXPECT_EQ(*texts[static_cast<int>(*c.refused)], "");
        } else {
            EXPECT_TRUE(op.messages.empty());
        }
    }
}

} // namespace
} // namespace torvelix
