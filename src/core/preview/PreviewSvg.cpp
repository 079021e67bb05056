/*
 * Turns the recorded moves into SVG text and can write it to a file. BuildPreviewDrawing does the
 * geometry and gives segments in whole pixels; here each becomes one line element in its pen's
 * colour. The document is complete in memory before the file is touched.
 */
#include "preview/PreviewSvg.h"

#include "preview/PreviewGeometry.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>

namespace torvelix {

namespace {

std::string svgColour(Rgb colour)
{
    return CFormat("rgb(%d,%d,%d)", colour.r, colour.g, colour.b);
}

} // namespace

std::string RenderPreviewSvg(const MachineSetup& setup, const StringerSettings& stringer,
                             PreviewRecorder& recorder, int width, int height)
{
    // A negative size becomes 0, since SVG does not allow a negative width or height.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::vector<PreviewSegment> segments = BuildPreviewDrawing(setup, stringer, recorder, width, height);

    std::string svg;
    // Only an estimate to save reallocations (1000 segments reserve 80200 bytes); a longer
    // document still fits.
    svg.reserve(200 + segments.size() * 80);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Whole-pixel lines, as the window draws them: no smoothing between pixels.
    svg += CFormat("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                   "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                   width, height, width, height);
    svg += CFormat("<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"rgb(255,255,255)\"/>\n",
                   width, height);
    // The lines inherit fill and width from the group, so each carries only its colour.
    svg += "<g fill=\"none\" stroke-width=\"1\">\n";
    for (const PreviewSegment& s : segments) {
        svg += CFormat("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\"/>\n", s.x1,
                       s.y1, s.x2, s.y2, svgColour(PenColor(setup, s.pen)).c_str());
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

bool WritePreviewSvg(const MachineSetup& setup, const StringerSettings& stringer,
                     PreviewRecorder& recorder, const std::filesystem::path& path, int width,
                     int height)
{
    return WriteFileAtomically(path, RenderPreviewSvg(setup, stringer, recorder, width, height));
}

} // namespace torvelix
