#pragma once
// The preview as an SVG document: the drawing the window's canvas shows, for a file.

#include <filesystem>
#include <string>

namespace torvelix {

struct MachineSetup;
struct StringerSettings;
class PreviewRecorder;

// A size that shows a stringer's detail on a page: the window's pane, doubled.
inline constexpr int kPreviewSvgWidth = 350;
inline constexpr int kPreviewSvgHeight = 850;

// The setup's table, the stringer settings' pin marks and every move recorder holds,
// drawn on a white width x height pixel picture, each line one pixel wide in its pen's
// setup colour.
std::string RenderPreviewSvg(const MachineSetup& setup, const StringerSettings& stringer,
                             PreviewRecorder& recorder, int width = kPreviewSvgWidth,
                             int height = kPreviewSvgHeight);

// Writes RenderPreviewSvg's document to path, atomically. False when it could not.
bool WritePreviewSvg(const MachineSetup& setup, const StringerSettings& stringer,
                     PreviewRecorder& recorder, const std::filesystem::path& path,
                     int width = kPreviewSvgWidth, int height = kPreviewSvgHeight);

} // namespace torvelix
