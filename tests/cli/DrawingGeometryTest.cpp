// What a stringer's shop drawing shows, measured against the stair and against the
// program written beside it: the finished stair's risers a rise long and its treads a run
// long at each rise's height, the cuts where the program cuts, the holes where it drills;
// and a few small drawings kept whole (tests/golden/drawing/<case>/: a shop, the command
// with its job in args, the DXF's entities read back in expected-dxf.txt and the SVG's
// drawn elements in expected-svg.txt).

#include "shared/PageSession.h"
#include "settings/SettingsLifecycle.h"
#include "support/CliRun.h"
#include "support/Golden.h"
#include "util/CText.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace torvelix {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::CliRun;
using test::TempDir;

struct Point {
    double x = 0.0, y = 0.0;
};
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double Length(Point a) { return std::hypot(a.x, a.y); }

struct Line {
    Point a, b;
};

// How far p lies from the segment s.
double DistanceToSegment(Point p, const Line& s)
{
    const Point d = s.b - s.a;
    const double squared = Dot(d, d);
    const double t = squared > 0.0 ? std::clamp(Dot(p - s.a, d) / squared, 0.0, 1.0) : 0.0;
    return Length(p - Point{s.a.x + t * d.x, s.a.y + t * d.y});
}

// Whether the whole of line lies on one of segments (both ends within tolerance of it).
bool LiesOnOne(const Line& line, const std::vector<Line>& segments, double tolerance)
{
    return std::any_of(segments.begin(), segments.end(), [&](const Line& s) {
        return DistanceToSegment(line.a, s) < tolerance && DistanceToSegment(line.b, s) < tolerance;
    });
}

// The entities of a DXF file, read back with dxflib's own reader, by layer.
class DxfEntities : public DL_CreationAdapter {
public:
    std::vector<std::pair<std::string, Line>> lines;
    std::vector<std::pair<std::string, Point>> holes;
    int arcs = 0;
    std::vector<std::string> listing; // one entity a line, for the goldens

    void addLine(const DL_LineData& d) override
    {
        lines.push_back({layer(), {{d.x1, d.y1}, {d.x2, d.y2}}});
        list(CFormat("LINE %s %.4f %.4f %.4f %.4f", layer().c_str(), d.x1, d.y1, d.x2, d.y2));
    }
    void addArc(const DL_ArcData& d) override
    {
        ++arcs;
        list(CFormat("ARC %s centre %.4f %.4f radius %.4f from %.3f to %.3f deg", layer().c_str(), d.cx, d.cy,
                     d.radius, d.angle1, d.angle2));
    }
    void addPoint(const DL_PointData& d) override
    {
        holes.push_back({layer(), {d.x, d.y}});
        list(CFormat("POINT %s %.4f %.4f", layer().c_str(), d.x, d.y));
    }
    void addCircle(const DL_CircleData& d) override
    {
        holes.push_back({layer(), {d.cx, d.cy}});
        list(CFormat("CIRCLE %s %.4f %.4f radius %.4f", layer().c_str(), d.cx, d.cy, d.radius));
    }

    std::vector<Line> on(std::initializer_list<const char*> layers) const
    {
        std::vector<Line> found;
        for (const auto& [name, line] : lines)
            if (std::find(layers.begin(), layers.end(), name) != layers.end())
                found.push_back(line);
        return found;
    }

private:
    std::string layer() { return getAttributes().getLayer(); }
    // The stringer's own geometry; the dimensions and texts (with the day's date) are
    // checked elsewhere.
    void list(const std::string& entity)
    {
        const std::string name = layer();
        if (name != "DIMENSIONS" && name != "TEXT")
            listing.push_back(entity);
    }
};

// Read in place: dxflib's adapter does not copy.
void ReadDxf(const fs::path& file, DxfEntities& entities)
{
    DL_Dxf dxf;
    EXPECT_TRUE(dxf.in(file.string(), &entities)) << file;
}

std::string Option(const std::vector<std::string>& words, const std::string& option)
{
    const auto at = std::find(words.begin(), words.end(), option);
    return at != words.end() && at + 1 != words.end() ? *(at + 1) : "";
}

// What a one-board program does, in the drawing's axes (along the board = the program's
// Y, across it = X, or U when the W head cuts): every feed move across the board and
// every place it drills (M65.1, M65.2 or M65 alone on a line, at the last X or U and Y
// gone to). A LEFT stringer's program is its mirror across the table: its X and U are
// the board's across numbers negated (xSign -1).
struct ProgramPaths {
    std::vector<Line> cuts;
    std::vector<Point> drills;
};

ProgramPaths ReadProgram(const std::string& program, double xSign)
{
    ProgramPaths paths;
    std::istringstream in(program);
    double x = 0.0, y = 0.0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line == "M65.1" || line == "M65.2" || line == "M65") {
            paths.drills.push_back({y, x});
            continue;
        }
        if (line.rfind("G0 ", 0) != 0 && line.rfind("G1 ", 0) != 0)
            continue;
        const bool feed = line[1] == '1';
        double nx = x, ny = y;
        std::istringstream words(line.substr(3));
        for (std::string word; words >> word;) {
            if (word[0] == 'X' || word[0] == 'U')
                nx = xSign * std::stod(word.substr(1));
            if (word[0] == 'Y')
                ny = std::stod(word.substr(1));
        }
        if (feed && std::hypot(nx - x, ny - y) > 1e-6)
            paths.cuts.push_back({{y, x}, {ny, nx}});
        x = nx;
        y = ny;
    }
    return paths;
}

// One golden job run with its drawings asked for.
struct DrawnJob {
    std::string program;
    DxfEntities dxf;
    std::string svg;
    PageSession session;
};

std::unique_ptr<DrawnJob> Draw(const fs::path& shop, const std::string& kind, const std::vector<std::string>& words)
{
    TempDir out;
    std::vector<std::string> args = {"--dir", shop.string(), kind};
    args.insert(args.end(), words.begin(), words.end());
    // Written whatever the check finds (the wide-bit golden's rapids meet the pins): the
    // drawing is measured here, not the program.
    args.insert(args.end(), {"-o", (out / "p.tap").string(), "--dxf", (out / "d.dxf").string(), "--preview",
                             (out / "d.svg").string(), "--force"});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.status != 0)
        return nullptr;
    auto job = std::make_unique<DrawnJob>();
    job->program = out.read("p.tap");
    ReadDxf(out / "d.dxf", job->dxf);
    job->svg = out.read("d.svg");
    EXPECT_TRUE(ReadSettings(job->session, shop).ok) << shop;
    return job;
}

// Every golden job of the stringer pages; with oneBoardOnly, those that cut one board
// (LEFT or RIGHT).
std::vector<std::pair<fs::path, std::string>> GoldenJobs(bool oneBoardOnly)
{
    std::vector<std::pair<fs::path, std::string>> jobs;
    for (const std::string kind : {"open", "box", "miterrise", "openrise"})
        for (const fs::path& dir : test::GoldenCases(kind)) {
            const std::vector<std::string> words = test::Words(TempDir::ReadWhole(dir / "args"));
            if (!oneBoardOnly || Option(words, "--type") != "BOTH")
                jobs.push_back({dir, kind});
        }
    return jobs;
}

// The drawing's board lies where the program's numbers put it, moved as a whole: the
// translation from the program's (Y, X) to the drawing found from the first cut line
// drawn, checked on every cut line drawn.
std::optional<Point> ProgramToDrawing(const std::vector<Line>& drawnCuts, const std::vector<Line>& programCuts)
{
    if (drawnCuts.empty())
        return std::nullopt;
    for (const Line& p : programCuts)
        for (const Point& shift : {drawnCuts.front().a - p.a, drawnCuts.front().a - p.b}) {
            std::vector<Line> moved;
            for (const Line& q : programCuts)
                moved.push_back({q.a + shift, q.b + shift});
            if (std::all_of(drawnCuts.begin(), drawnCuts.end(),
                            [&](const Line& line) { return LiesOnOne(line, moved, 0.002); }))
                return shift;
        }
    return std::nullopt;
}

// The finished stair drawn on the STAIR layer: from the first riser's foot, riser k
// (from 0) goes from k runs along and k rises up to k runs along and k+1 rises up, and
// tread k (from 1) lies k rises up, from k-1 runs along to k runs along; the risers stand
// plumb, so across a board lying along X at the pitch atan(rise / run) they lean by it.
void ExpectStairOfRisesAndRuns(const std::vector<Line>& stair, int rises, double rise, double run)
{
    ASSERT_EQ(stair.size(), static_cast<size_t>(2 * rises - 1));
    const Point foot = stair[0].a;
    const Point up{(stair[0].b.x - foot.x) / rise, (stair[0].b.y - foot.y) / rise};
    EXPECT_NEAR(Length(up), 1.0, 1e-4) << "the first riser is not a rise long";
    // Across the board the riser leans by the pitch: sin = rise / hypot, cos = run / hypot.
    const double slope = std::hypot(rise, run);
    EXPECT_NEAR(std::abs(up.x), rise / slope, 1e-4);
    EXPECT_NEAR(std::abs(up.y), run / slope, 1e-4);
    Point along{up.y, -up.x}; // a tread, a quarter turn from its riser
    if (rises >= 2 && Dot(stair[1].b - stair[1].a, along) < 0.0)
        along = {-along.x, -along.y};
    auto at = [&](Point p) { return Point{Dot(p - foot, along), Dot(p - foot, up)}; }; // (along, up)
    for (int i = 0; i < static_cast<int>(stair.size()); ++i) {
        const int k = (i + 1) / 2;
        const bool riser = i % 2 == 0;
        const Point from = riser ? Point{k * run, k * rise} : Point{(k - 1) * run, k * rise};
        const Point to = riser ? Point{k * run, (k + 1) * rise} : Point{k * run, k * rise};
        const Point a = at(stair[static_cast<size_t>(i)].a);
        const Point b = at(stair[static_cast<size_t>(i)].b);
        const std::string what = CFormat("%s %d: from %.4f along %.4f up to %.4f along %.4f up", riser ? "riser" : "tread",
                                         k, a.x, a.y, b.x, b.y);
        EXPECT_NEAR(a.x, from.x, 1e-3) << what;
        EXPECT_NEAR(a.y, from.y, 1e-3) << what;
        EXPECT_NEAR(b.x, to.x, 1e-3) << what;
        EXPECT_NEAR(b.y, to.y, 1e-3) << what;
    }
}

TEST(DrawingGeometry, StairLinesAreRisesAndRunsAtEachRisesHeight)
{
    for (const auto& [dir, kind] : GoldenJobs(false)) {
        SCOPED_TRACE(dir.string());
        const std::vector<std::string> words = test::Words(TempDir::ReadWhole(dir / "args"));
        const std::unique_ptr<DrawnJob> job = Draw(dir, kind, words);
        ASSERT_TRUE(job);
        ExpectStairOfRisesAndRuns(job->dxf.on({"STAIR"}), std::stoi(Option(words, "--rises")),
                                  std::stod(Option(words, "--rise")), std::stod(Option(words, "--run")));
    }
}

// One board's program (a pair's second board is drawn as the first): each line drawn on
// a cut layer is one the program cuts, the whole drawing moved by one translation; the
// holes drawn are the places it drills, moved the same. An open stringer's program cuts
// its steps with the bit's centre a bit radius off the finished riser and tread, so the
// finished stair drawn is the program's step cuts moved by the bit radius off both, the
// bit radius times the square root of two in all.
TEST(DrawingGeometry, CutsHolesAndOpenStepsLieOnTheProgramsOwnMoves)
{
    int drilled = 0, open = 0;
    for (const auto& [dir, kind] : GoldenJobs(true)) {
        SCOPED_TRACE(dir.string());
        const std::vector<std::string> words = test::Words(TempDir::ReadWhole(dir / "args"));
        const std::unique_ptr<DrawnJob> job = Draw(dir, kind, words);
        ASSERT_TRUE(job);
        const ProgramPaths program = ReadProgram(job->program, Option(words, "--type") == "LEFT" ? -1.0 : 1.0);
        const std::vector<Line> drawnCuts = job->dxf.on({"ROUTE", "CUTOFF", "MITER"});
        const std::optional<Point> shift = ProgramToDrawing(drawnCuts, program.cuts);
        ASSERT_TRUE(shift) << "the cut lines drawn are not the program's moves";
        // And every move the program cuts is drawn (where arcs are drawn, their chords
        // are not).
        if (job->dxf.arcs == 0)
            for (const Line& cut : program.cuts) {
                const Line drawn{cut.a + *shift, cut.b + *shift};
                EXPECT_TRUE(LiesOnOne(drawn, drawnCuts, 0.002))
                    << CFormat("the program cuts from %.3f, %.3f to %.3f, %.3f (along, across): not drawn", cut.a.x,
                               cut.a.y, cut.b.x, cut.b.y);
            }

        std::vector<Point> holes;
        for (const auto& [layer, at] : job->dxf.holes) {
            EXPECT_EQ(layer, "DRILL");
            holes.push_back(at);
        }
        ASSERT_EQ(holes.size(), program.drills.size());
        for (const Point& drill : program.drills) {
            const Point wanted = drill + *shift;
            const bool drawn = std::any_of(holes.begin(), holes.end(),
                                           [&](Point h) { return Length(h - wanted) < 0.002; });
            EXPECT_TRUE(drawn) << CFormat("the program drills %.3f along, %.3f across: no hole drawn at %.4f, %.4f",
                                          drill.x, drill.y, wanted.x, wanted.y);
        }
        drilled += !holes.empty();

        if (kind != "open")
            continue;
        ++open;
        std::vector<Line> stair = job->dxf.on({"STAIR"});
        // A bullnose bottom sets the first riser back for the bullnose step: the stair
        // drawn is the finished stair, so its first riser and tread are not the cuts'.
        if (Option(words, "--bottom-cut") == "BULLNOSE")
            stair.erase(stair.begin(), stair.begin() + std::min<std::ptrdiff_t>(2, std::ssize(stair)));
        if (stair.empty())
            continue;
        std::vector<Line> moved;
        for (const Line& cut : program.cuts)
            moved.push_back({cut.a + *shift, cut.b + *shift});
        const double r = job->session.stringer.openPage.bitRadius;
        bool found = false;
        for (const Line& cut : moved)
            for (const Point& off : {stair[0].a - cut.a, stair[0].a - cut.b, stair[0].b - cut.a, stair[0].b - cut.b}) {
                if (std::abs(Length(off) - r * std::sqrt(2.0)) > 0.002)
                    continue;
                if (std::all_of(stair.begin(), stair.end(), [&](const Line& step) {
                        return LiesOnOne({step.a - off, step.b - off}, moved, 0.002);
                    }))
                    found = true;
            }
        EXPECT_TRUE(found) << "no move of the bit radius off both riser and tread puts the stair on the program's cuts";
    }
    EXPECT_GT(drilled, 0);
    EXPECT_GT(open, 0);
}

// The drawn elements of an SVG drawing, one a line: lines, arcs and hole marks, without
// the dimensions (drawn in their own colour), the texts and the legend.
std::string SvgDrawnElements(const std::string& svg)
{
    std::string kept;
    std::istringstream in(svg);
    for (std::string line; std::getline(in, line);) {
        const bool drawn = line.rfind("<line ", 0) == 0 || line.rfind("<path ", 0) == 0 || line.rfind("<circle ", 0) == 0;
        if (drawn && line.find("stroke=\"rgb(0,128,128)\"") == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

void ExpectGolden(const fs::path& file, const std::string& got)
{
    const std::string expected = TempDir::ReadWhole(file);
    if (expected == got)
        return;
    const fs::path actual = fs::temp_directory_path() / ("actual-" + file.parent_path().filename().string() + "-"
                                                         + file.filename().string());
    std::ofstream(actual, std::ios::binary) << got;
    ADD_FAILURE() << file << " differs; what was drawn is in " << actual << ":\n" << got;
}

TEST(DrawingGeometry, SmallDrawingsMatchTheirGoldens)
{
    const std::vector<fs::path> cases = test::GoldenCases("drawing");
    ASSERT_FALSE(cases.empty());
    for (const fs::path& dir : cases) {
        SCOPED_TRACE(dir.string());
        std::vector<std::string> words = test::Words(TempDir::ReadWhole(dir / "args"));
        ASSERT_FALSE(words.empty());
        const std::string kind = words.front();
        words.erase(words.begin());
        const std::unique_ptr<DrawnJob> job = Draw(dir, kind, words);
        ASSERT_TRUE(job);
        std::string listing;
        for (const std::string& entity : job->dxf.listing)
            listing += entity + "\n";
        ExpectGolden(dir / "expected-dxf.txt", listing);
        ExpectGolden(dir / "expected-svg.txt", SvgDrawnElements(job->svg));
    }
}

} // namespace
} // namespace torvelix
