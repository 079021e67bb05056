// The shop drawings written beside a stringer's program: the DXF read back with dxflib's
// own reader, the SVG, and the programs they are written with left exactly as they were.

#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/CliRun.h"
#include "support/Golden.h"
#include "util/CText.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

struct Segment {
    double x1, y1, x2, y2;
};

// What a CAD program reading the file would find in it.
class DxfContents : public DL_CreationAdapter {
public:
    std::set<std::string> layers;
    std::map<std::string, int> lines, arcs, points, circles, texts;
    std::map<std::string, std::vector<Segment>> segments;
    std::vector<DL_ArcData> routeArcs;
    std::map<std::string, std::vector<std::pair<double, double>>> pointsAt;
    std::vector<std::string> dimensionTexts;
    std::vector<std::string> textTexts;
    int insUnits = -1;

    void addLayer(const DL_LayerData& data) override { layers.insert(data.name); }
    void addLine(const DL_LineData& d) override
    {
        ++lines[layer()];
        segments[layer()].push_back({d.x1, d.y1, d.x2, d.y2});
    }
    void addArc(const DL_ArcData& d) override
    {
        ++arcs[layer()];
        if (layer() == "ROUTE")
            routeArcs.push_back(d);
    }
    void addPoint(const DL_PointData& d) override
    {
        ++points[layer()];
        pointsAt[layer()].push_back({d.x, d.y});
    }
    void addCircle(const DL_CircleData&) override { ++circles[layer()]; }
    void addText(const DL_TextData& d) override
    {
        ++texts[layer()];
        if (layer() == "DIMENSIONS")
            dimensionTexts.push_back(d.text);
        if (layer() == "TEXT")
            textTexts.push_back(d.text);
    }
    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$INSUNITS")
            insUnits = value;
    }

private:
    std::string layer() { return getAttributes().getLayer(); }
};

DxfContents ReadDxf(const fs::path& file)
{
    DxfContents contents;
    DL_Dxf dxf;
    EXPECT_TRUE(dxf.in(file.string(), &contents)) << file;
    return contents;
}

std::string OptionValue(const std::vector<std::string>& words, const std::string& option)
{
    const auto at = std::find(words.begin(), words.end(), option);
    return at != words.end() && at + 1 != words.end() ? *(at + 1) : "";
}

// The drill cycles of a program: each starts its drill with M65 (both heads), M65.1 or
// M65.2 alone on its line (the vacuum lines carry a P word).
size_t DrillCycles(const std::string& program)
{
    static const std::regex drill(R"(M65(\.[12])? *\r?)");
    size_t n = 0;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);)
        n += std::regex_match(line, drill);
    return n;
}

bool NearAnEnd(const std::vector<Segment>& segments, double x, double y)
{
    for (const Segment& s : segments)
        if (std::hypot(s.x1 - x, s.y1 - y) < 0.005 || std::hypot(s.x2 - x, s.y2 - y) < 0.005)
            return true;
    return false;
}

// Every golden job of every stringer page, with its drawings asked for.
TEST(DrawingCommand, DxfOfEveryGoldenJobReadsBackAsTheBoardAndItsCuts)
{
    size_t boxArcs = 0;
    for (const std::string kind : {"open", "box", "miterrise", "openrise"}) {
        for (const fs::path& dir : test::GoldenCases(kind)) {
            SCOPED_TRACE(dir.string());
            TempDir out;
            const std::vector<std::string> words = test::Words(TempDir::ReadWhole(dir / "args"));
            std::vector<std::string> args = {"--dir", dir.string(), kind};
            args.insert(args.end(), words.begin(), words.end());
            args.insert(args.end(), {"-o", (out / "p.tap").string(), "--dxf", (out / "d.dxf").string(),
                                     "--preview", (out / "d.svg").string()});
            CliRun run = Cli(args);
            // With the drawings the page previews its boards and the cut is simulated: this
            // job's 1-in bit rapids down X 46.25 at Z 1 past the pins at X 45.5 to 46 of the
            // RIGHT SIDE fixture, and the check refuses it; written anyway, it is the golden.
            if (dir.filename() == "step_right_std_none_wide_bit_no_drill") {
                EXPECT_EQ(run.status, 1);
                EXPECT_NE(run.out.find("line 32, Z head: The Z head's bit enters the pin at X 46.000 Y 6.000"),
                          std::string::npos)
                    << run.out;
                args.push_back("--force");
                run = Cli(args);
            }
            ASSERT_EQ(run.status, 0) << run.err;
            // The program is the one written without drawings.
            const std::string program = out.read("p.tap");
            EXPECT_EQ(program, TempDir::ReadWhole(dir / "expected.tap"));

            PageSession session;
            ASSERT_TRUE(ReadSettings(session, dir).ok);
            const std::string materialText = OptionValue(words, "--material");
            const auto& material = session.stringer.materials.at(materialText.empty() ? 0 : std::stoul(materialText));
            const double length = std::stod(run.out.substr(run.out.find(": ") + 2));
            const int rises = std::stoi(OptionValue(words, "--rises"));

            const DxfContents dxf = ReadDxf(out / "d.dxf");
            EXPECT_EQ(dxf.insUnits, 1); // inches
            for (const char* layer : {"BOARD", "ROUTE", "CUTOFF", "MITER", "DRILL", "STAIR", "DIMENSIONS", "TEXT"})
                EXPECT_TRUE(dxf.layers.count(layer)) << layer;

            // The board: four lines from the foot end (0) to the length the program
            // needs, across the board's width.
            ASSERT_EQ(dxf.lines.count("BOARD") ? dxf.lines.at("BOARD") : 0, 4);
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            for (const Segment& s : dxf.segments.at("BOARD")) {
                minX = std::min({minX, s.x1, s.x2});
                maxX = std::max({maxX, s.x1, s.x2});
                minY = std::min({minY, s.y1, s.y2});
                maxY = std::max({maxY, s.y1, s.y2});
            }
            EXPECT_NEAR(minX, 0.0, 1e-6);
            EXPECT_NEAR(maxX, length, 0.0006);
            EXPECT_NEAR(minY, 0.0, 1e-6);
            EXPECT_NEAR(maxY, material.width, 1e-4);

            // The finished stair: a riser a rise, a tread between each two.
            EXPECT_EQ(dxf.lines.count("STAIR") ? dxf.lines.at("STAIR") : 0, 2 * rises - 1);
            // One mark for each hole of the board, on the board: a pair's second board is
            // drilled with the same holes, in the mirror of the first.
            const int holes = (dxf.points.count("DRILL") ? dxf.points.at("DRILL") : 0)
                + (dxf.circles.count("DRILL") ? dxf.circles.at("DRILL") : 0);
            const size_t boards = OptionValue(words, "--type") == "BOTH" ? 2 : 1;
            EXPECT_EQ(static_cast<size_t>(holes) * boards, DrillCycles(program));
            if (dxf.pointsAt.count("DRILL"))
                for (const auto& [x, y] : dxf.pointsAt.at("DRILL")) {
                    EXPECT_TRUE(x > minX && x < maxX && y > minY && y < maxY) << "hole at " << x << ", " << y;
                }
            // Cuts on their layers: every page routes or cuts off; only the miter rise
            // mitres.
            EXPECT_GT((dxf.lines.count("ROUTE") ? dxf.lines.at("ROUTE") : 0)
                          + (dxf.lines.count("CUTOFF") ? dxf.lines.at("CUTOFF") : 0),
                      0);
            EXPECT_EQ(dxf.lines.count("MITER") > 0, kind == "miterrise");
            // The box's nose arcs are arcs, joined to the routing on both ends; the
            // other pages cut no arcs.
            if (kind != "box") {
                EXPECT_TRUE(dxf.routeArcs.empty());
            }
            boxArcs += dxf.routeArcs.size();
            const double pi = std::acos(-1.0);
            for (const DL_ArcData& arc : dxf.routeArcs) {
                for (double degrees : {arc.angle1, arc.angle2}) {
                    const double x = arc.cx + arc.radius * std::cos(degrees * pi / 180.0);
                    const double y = arc.cy + arc.radius * std::sin(degrees * pi / 180.0);
                    EXPECT_TRUE(NearAnEnd(dxf.segments.at("ROUTE"), x, y)) << x << ", " << y;
                }
            }
            // The dimensions name what the page shows.
            const auto& dims = dxf.dimensionTexts;
            const std::string lengthText = run.out.substr(run.out.find(": ") + 2, run.out.find('\n') - run.out.find(": ") - 2);
            EXPECT_NE(std::find(dims.begin(), dims.end(), "material length " + lengthText), dims.end());
            EXPECT_NE(std::find(dims.begin(), dims.end(), CFormat("rise %.3f", std::stod(OptionValue(words, "--rise")))),
                      dims.end());

            const std::string svg = out.read("d.svg");
            EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
            EXPECT_NE(svg.find(">material length "), std::string::npos);
        }
    }
    EXPECT_GT(boxArcs, 0u);
}

bool PdfToTextInstalled() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// What pdftotext reads in a PDF file, or nothing when it cannot read it (a file missing,
// empty or not a PDF makes pdftotext fail).
std::optional<std::string> PdfText(const fs::path& pdf)
{
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return text;
}

// A layout of two stringers to cut (a skipped one between them, and a record of a kind
// this program does not cut) drawn beside its joined program: the run marks every record
// of the layout Finished, the drawing still shows only the two it cut, and the sheet
// names the run time the program check printed. Each stringer's drawing has its finished
// board on the FINISHED layer, within its own board; the sheet's stair table and the
// report give each stringer measured against its own record.
TEST(DrawingCommand, BatchLayoutDrawsEachStringerCutWithItsLabel)
{
    const fs::path dir = fs::path(TORVELIX_GOLDEN_DIR) / "batch" / "run_skip_run_both_sides_board_16";
    TempDir shop;
    for (const char* name : {"setup.ini", "stringer.ini", "job.csv"})
        fs::copy_file(dir / name, shop / name);
    std::vector<std::string> args{"--dir", shop.path().string(), "batch", (shop / "job.csv").string(), "--layout", "1",
                                  "--fixture", "2", "-o", (shop / "program.tap").string(), "--dxf",
                                  (shop / "layout.dxf").string(), "--preview", (shop / "layout.svg").string(),
                                  "--report", (shop / "report.json").string()};
#ifdef TORVELIX_WITH_PDF
    for (const std::string& more : {std::string("--pdf"), (shop / "layout.pdf").string()})
        args.push_back(more);
#endif
    const CliRun run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shop.read("program.tap"), TempDir::ReadWhole(dir / "expected.tap"));
    EXPECT_EQ(shop.read("job.csv"), TempDir::ReadWhole(dir / "expected-job.csv"));

    const DxfContents dxf = ReadDxf(shop / "layout.dxf");
    EXPECT_EQ(dxf.lines.at("BOARD"), 8); // two boards
    auto has = [&dxf](const std::string& text) {
        return std::find(dxf.textTexts.begin(), dxf.textTexts.end(), text) != dxf.textTexts.end();
    };
    EXPECT_TRUE(has("LEFT-ONE / C / L / S / X"));
    EXPECT_TRUE(has("RIGHT-TWO / C / L / S / X"));
    EXPECT_FALSE(has("SKIPPED / C / L / S / X"));
    // Each stringer's own steps: two rises each.
    EXPECT_EQ(dxf.lines.at("STAIR"), 2 * (2 * 2 - 1));
    // The finished boards: each drawing's outline and housings within its own board (the
    // drawings are stacked, one board rectangle each).
    ASSERT_TRUE(dxf.segments.count("FINISHED"));
    std::vector<Segment> across;
    for (const Segment& b : dxf.segments.at("BOARD"))
        if (std::fabs(b.y1 - b.y2) < 1e-9)
            across.push_back(b);
    ASSERT_EQ(across.size(), 4u);
    std::sort(across.begin(), across.end(), [](const Segment& a, const Segment& b) { return a.y1 < b.y1; });
    std::set<size_t> drawnOn;
    for (const Segment& f : dxf.segments.at("FINISHED"))
        for (const auto& [x, y] : {std::pair{f.x1, f.y1}, std::pair{f.x2, f.y2}}) {
            bool inside = false;
            for (size_t board = 0; board < 2; ++board) {
                const Segment& low = across[2 * board];
                const Segment& high = across[2 * board + 1];
                const bool here = x >= std::min(low.x1, low.x2) - 0.01 && x <= std::max(low.x1, low.x2) + 0.01
                    && y >= low.y1 - 0.01 && y <= high.y1 + 0.01;
                inside = inside || here;
                if (here)
                    drawnOn.insert(board);
            }
            EXPECT_TRUE(inside) << "FINISHED point " << x << ", " << y << " off both boards";
        }
    EXPECT_EQ(drawnOn.size(), 2u);
    // The report: each stringer's own stair, its job's rises, rise and run; the stair the
    // one that differs most.
    const nlohmann::json report = nlohmann::json::parse(shop.read("report.json"));
    std::map<std::string, nlohmann::json> stairs;
    for (const nlohmann::json& board : report.at("boards"))
        for (const nlohmann::json& stringer : board.at("stringers"))
            stairs[stringer.at("name").get<std::string>()] = stringer.at("stair");
    ASSERT_EQ(stairs.size(), 2u);
    double largest = 0.0;
    for (const auto& [name, rise, run] : {std::tuple{"LEFT-ONE", 7.5, 10.0}, std::tuple{"RIGHT-TWO", 7.0, 11.0}}) {
        const nlohmann::json& steps = stairs.at(name).at("steps");
        ASSERT_EQ(steps.size(), 2u) << name;
        EXPECT_EQ(steps[1].at("expectedRise").get<double>(), rise) << name;
        EXPECT_EQ(steps[1].at("expectedRun").get<double>(), run) << name;
        // LEFT-ONE's top (NONE, the Box page's NO NOSE) cuts its top housing off: no rise.
        if (std::string(name) == "RIGHT-TWO")
            EXPECT_NEAR(steps[1].at("rise").get<double>(), rise, 0.002) << name;
        else
            EXPECT_TRUE(steps[1].at("rise").is_null()) << name;
        EXPECT_NEAR(steps[1].at("run").get<double>(), run, 0.002) << name;
        largest = std::max(largest, stairs.at(name).at("largestDifference").get<double>());
    }
    EXPECT_EQ(report.at("stair").at("largestDifference").get<double>(), largest);
    EXPECT_NE(run.out.find("; 2 stringers, 4 steps within 0.001 in of their stairs"), std::string::npos) << run.out;
    const std::string svg = shop.read("layout.svg");
    EXPECT_NE(svg.find(">RIGHT-TWO / C / L / S / X<"), std::string::npos);
    EXPECT_EQ(svg.find("SKIPPED"), std::string::npos);

#ifdef TORVELIX_WITH_PDF
    // "Check: OK — 1 min 23 s, ..." on stdout; the same run time on the sheet.
    std::smatch line;
    ASSERT_TRUE(std::regex_search(run.out, line, std::regex("Check: OK — ([^,\\n]+)")))
        << run.out;
    // The sheet is written whether or not it can be read here; only reading it needs
    // poppler-utils.
    ASSERT_TRUE(fs::exists(shop / "layout.pdf"));
    ASSERT_GT(fs::file_size(shop / "layout.pdf"), 0u);
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::optional<std::string> read = PdfText(shop / "layout.pdf");
    ASSERT_TRUE(read) << "pdftotext cannot read the sheet";
    const std::string& text = *read;
    ASSERT_FALSE(text.empty()) << "the sheet has no text";
    EXPECT_TRUE(std::regex_search(text, std::regex("Check +OK")));
    EXPECT_NE(text.find("Run time"), std::string::npos) << text;
    EXPECT_NE(text.find(line[1].str()), std::string::npos) << "run time " << line[1] << " not on the sheet:\n" << text;
    EXPECT_EQ(text.find("no program check was made"), std::string::npos);
    EXPECT_EQ(text.find("SKIPPED"), std::string::npos);
    // The stair table: each stringer's second step as its job has it (LEFT-ONE's without
    // its top housing's rise).
    EXPECT_NE(text.find("Stair measured on the"), std::string::npos) << text; // "finished" set with a ligature
    EXPECT_NE(text.find("rise -, run 10.000"), std::string::npos) << text;
    EXPECT_NE(text.find("rise 7.000, run 11.000"), std::string::npos)        << text;
#endif
}

// The drawings need no temporary folder, and one that cannot be written is said with its
// file and why: exit status 1, the program written as before, nothing aborted.
TEST(DrawingCommand, DrawingsWithoutATemporaryFolderAndDrawingsThatCannotBeWritten)
{
    const fs::path golden = test::GoldenCases("open").front();
    TempDir out;
    ASSERT_EQ(::mkfifo((out / "fifo.dxf").c_str(), 0600), 0);
    fs::create_directory(out / "folder.svg");
    struct Case {
        const char* what;
        const char* option;
        fs::path file;
        const char* reason; // empty: written
    } cases[] = {
        {"a DXF", "--dxf", out / "d.dxf", ""},
        {"an SVG", "--preview", out / "d.svg", ""},
        {"a DXF onto a FIFO", "--dxf", out / "fifo.dxf", "a FIFO, not a regular file"},
        {"an SVG onto a folder", "--preview", out / "folder.svg", "Is a directory"},
        {"a DXF into a folder not there", "--dxf", out / "gone" / "d.dxf", "No such file or directory"},
    };
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", (out / "no-such-temporary-folder").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> words = test::Words(TempDir::ReadWhole(golden / "args"));
        std::vector<std::string> args = {"--dir", golden.string(), "open"};
        args.insert(args.end(), words.begin(), words.end());
        args.insert(args.end(), {"-o", (out / "p.tap").string(), c.option, c.file.string()});
        const CliRun run = Cli(args);
        EXPECT_EQ(out.read("p.tap"), TempDir::ReadWhole(golden / "expected.tap"));
        // The program was checked before it was written, temporary folder or not.
        EXPECT_NE(run.out.find("Check: OK"), std::string::npos) << run.out;
        if (*c.reason == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_GT(fs::file_size(c.file), 1000u);
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("torvelix-cli: cannot write " + c.file.string() + ": " + c.reason + "\n"),
                      std::string::npos)
                << run.err;
        }
    }
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_fifo(out / "fifo.dxf"));
    EXPECT_TRUE(fs::is_directory(out / "folder.svg"));
}

} // namespace
} // namespace torvelix
