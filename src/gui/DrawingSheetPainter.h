#pragma once
// The printed shop drawing: one landscape sheet with the stringer(s) to a stated scale,
// their dimensions, the job table, the program check's figures and the program's file
// name. The same painting goes to a PDF file (QPdfWriter) and to a printer (QPrinter).

#include "drawing/StringerDrawing.h"

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace torvelix {

// The scale a sheet is printed at: 1 inch on paper is `denominator` inches of board,
// the smallest of the usual architect's scales the sheet fits in area (inches).
int SheetScaleDenominator(const DrawingSheet& sheet, double areaWidth, double areaHeight);

// Paints one sheet on the painter's device (a page of it), which must be landscape.
void PaintDrawingSheet(QPainter& painter, const DrawingSheet& sheet);

// Prints each sheet on its own page of device (a QPdfWriter or a QPrinter), landscape.
// False when the device could not be painted on.
bool PrintDrawingSheets(QPagedPaintDevice& device, const std::vector<DrawingSheet>& sheets);

// Writes the sheets as a PDF file (letter, landscape; one page a sheet), atomically.
// Works without a window: a command-line caller gets an off-screen Qt GUI application
// made for it. An empty text when written, else what went wrong ("PATH: REASON").
QString WriteDrawingPdf(const std::vector<DrawingSheet>& sheets, const std::filesystem::path& path);

} // namespace torvelix
