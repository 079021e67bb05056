#pragma once
// A shop drawing as a DXF file (AutoCAD 2000 text DXF, written with dxflib), in inches:
// one layer per kind of line, arcs the program cuts in chords as arcs, every dimension
// as plain lines and text so that any CAD program shows it as drawn.

#include "drawing/StringerDrawing.h"

#include <filesystem>
#include <optional>
#include <string>

namespace torvelix {

// The DXF text of sheet, made in memory.
std::optional<std::string> RenderDrawingDxf(const DrawingSheet& sheet);

// Writes RenderDrawingDxf's text to path, atomically (beside it, then put in its place
// whole). False when it could not, and then why, when why is given ("PATH: REASON").
bool WriteDrawingDxf(const DrawingSheet& sheet, const std::filesystem::path& path, std::string* why = nullptr);

} // namespace torvelix
