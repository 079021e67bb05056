#pragma once
// A shop drawing as an SVG document: the sheet in inches (the view box is the stringer
// with its dimensions, its job table and a legend of the line colours), y up the page
// as on the drawing.

#include "drawing/StringerDrawing.h"

#include <filesystem>
#include <string>

namespace torvelix {

std::string RenderDrawingSvg(const DrawingSheet& sheet);

// Writes RenderDrawingSvg's document to path, atomically. False when it could not, and
// then why, when why is given ("PATH: REASON").
bool WriteDrawingSvg(const DrawingSheet& sheet, const std::filesystem::path& path, std::string* why = nullptr);

} // namespace torvelix
