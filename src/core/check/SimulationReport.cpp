#include "check/SimulationReport.h"

#include "check/CheckReport.h"
#include "check/StairMeasure.h"
#include "util/CText.h"

namespace torvelix {

namespace {

std::string point(const SimPoint& p) { return "[" + JsonNumber(p.x) + ", " + JsonNumber(p.y) + "]"; }

// The outline's outer ring (the stringer's edge); its holes, if any, are through cuts the
// pockets already count.
std::string outlineJson(const SimRegion& outline)
{
    const SimRing* outer = nullptr;
    double largest = 0.0;
    for (const SimRing& ring : outline) {
        const double area = RegionArea({ring});
        if (area > largest) {
            largest = area;
            outer = &ring;
        }
    }
    std::string json = "[";
    if (outer)
        for (size_t i = 0; i < outer->size(); ++i)
            json += (i == 0 ? "" : ", ") + point((*outer)[i]);
    return json + "]";
}

// {"steps": [{"step", "rise", "run", "expectedRise", "expectedRun"}, ...], "largestDifference"},
// the steps one a line at indent.
std::string stairJson(const StairMeasure& stair, const std::string& indent)
{
    std::string json = "{\"steps\": [";
    for (size_t i = 0; i < stair.steps.size(); ++i) {
        const StairStepMeasure& s = stair.steps[i];
        json += (i == 0 ? "\n" : ",\n") + indent + CFormat("{\"step\": %d, \"rise\": ", s.step) + JsonNumber(s.rise)
            + ", \"run\": " + JsonNumber(s.run) + ", \"expectedRise\": " + JsonNumber(s.expectedRise)
            + ", \"expectedRun\": " + JsonNumber(s.expectedRun) + "}";
    }
    return json + std::string(stair.steps.empty() ? "" : "\n" + indent.substr(2)) + "], \"largestDifference\": "
        + JsonNumber(stair.largestDifference) + "}";
}

} // namespace

std::string SimulationStatusLine(const CheckResult& check, const SimulationResult* simulation)
{
    std::string line = CheckStatusLine(check);
    // The measure in the words the window's check line uses (rounded up to the thousandth).
    if (simulation && simulation->simulated)
        if (const std::string summary = SimulationStairSummary(*simulation); !summary.empty())
            line += "; " + summary;
    return line;
}

std::string SimulationReportJson(const CheckResult& check, const SimulationResult* simulation,
                                 const std::string& file)
{
    const bool simulated = simulation && simulation->simulated;
    const CheckFigures& f = check.figures;
    std::string json = JsonCheckOpening(check, file);
    json += "  \"simulation\": "
        + JsonText(simulated ? "simulated"
                             : (simulation && !simulation->skippedReason.empty()
                                    ? simulation->skippedReason
                                    : std::string("No boards are known: the cut was not simulated.")))
        + ",\n";
    json += JsonFindings(check);
    json += "  \"figures\": {\n";
    json += "    \"runTimeSeconds\": " + JsonNumber(f.runSeconds) + ",\n";
    json += JsonHeadFigures(f);
    json += "    \"maxTableY\": " + (f.anyTableY ? JsonNumber(f.maxTableY) : std::string("null")) + ",\n";
    json += CFormat("    \"toolChanges\": %d,\n", f.toolChanges);
    json += "    \"dwellSeconds\": " + JsonNumber(f.dwellSeconds) + ",\n";
    json += CFormat("    \"lines\": %d,\n", f.lines);
    json += "    \"removedVolume\": " + (simulated ? JsonNumber(simulation->removedVolume) : "null") + ",\n";
    json += "    \"cutThroughArea\": " + (simulated ? JsonNumber(simulation->cutThroughArea) : "null") + "\n";
    json += "  },\n";
    json += "  \"boards\": [";
    if (simulated) {
        for (size_t b = 0; b < simulation->boards.size(); ++b) {
            const FinishedBoard& board = simulation->boards[b];
            const StockBoard& s = board.stock;
            json += b == 0 ? "\n" : ",\n";
            json += "    {\"x\": " + JsonNumber(s.x) + ", \"y\": " + JsonNumber(s.y) + ", \"width\": "
                + JsonNumber(s.width) + ", \"length\": " + JsonNumber(s.length) + ", \"thickness\": "
                + JsonNumber(s.thickness) + ", \"head\": "
                + (s.head == CheckHead::None ? std::string("null") : JsonText(JsonHead(s.head))) + ",\n";
            json += "     \"removedVolume\": " + JsonNumber(board.removedVolume) + ", \"cutThroughArea\": "
                + JsonNumber(board.cutThroughArea) + ",\n";
            // Depths from the table surface under the board.
            json += "     \"pockets\": [";
            for (size_t d = 0; d < board.depths.size(); ++d)
                json += (d == 0 ? "" : ", ") + std::string("{\"depth\": ") + JsonNumber(board.depths[d].depth - s.surface)
                    + ", \"area\": " + JsonNumber(board.depths[d].area) + "}";
            json += "],\n";
            // The board's stringers' outlines, the first as "outline".
            std::string outline = "[]";
            std::string outlines;
            for (size_t index = 0; index < simulation->stringers.size(); ++index) {
                const FinishedStringer& stringer = simulation->stringers[index];
                if (stringer.board != static_cast<int>(b))
                    continue;
                const std::string one = outlineJson(stringer.outline);
                if (outlines.empty())
                    outline = one;
                outlines += (outlines.empty() ? "" : ", ") + std::string("{\"name\": ") + JsonText(stringer.name)
                    + ", \"closed\": " + (stringer.closed ? "true" : "false") + ", \"outline\": " + one;
                // Its own stair, where it was measured against its own job.
                for (const StringerStair& stair : simulation->stringerStairs)
                    if (stair.stringer == static_cast<int>(index))
                        outlines += ",\n       \"stair\": " + stairJson(stair.measure, "         ");
                outlines += "}";
            }
            json += "     \"outline\": " + outline + ",\n";
            json += "     \"stringers\": [" + outlines + "]}";
        }
        json += simulation->boards.empty() ? "" : "\n  ";
    }
    json += "],\n";
    json += "  \"stair\": ";
    // A program of several stringers each measured against its own job (a batch layout):
    // the stair is the one that differs most from its job, so a tool that reads one
    // stair reads the largest difference of any; each stringer's own stair is under its
    // board's "stringers".
    if (simulated && simulation->stair) {
        json += stairJson(*simulation->stair, "    ") + "\n";
    } else {
        json += "null\n";
    }
    json += "}\n";
    return json;
}

} // namespace torvelix
