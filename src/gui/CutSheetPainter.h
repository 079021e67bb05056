#pragma once
// The printed cut list: the boards to pull, then each layout with its board drawn to
// scale, its stringers (job, customer, type, length in feet, inches and sixteenths) and
// its waste, in the shop drawings' style. The same painting goes to a PDF file
// (QPdfWriter) and to a printer (QPrinter).

#include "batch/CutList.h"

#include <QString>
#include <filesystem>

class QPagedPaintDevice;

namespace torvelix {

// Paints the sheet on device (portrait), on as many pages as it takes. False when the
// device could not be painted on.
bool PrintCutSheet(QPagedPaintDevice& device, const CutSheet& sheet);

// Writes the sheet as a PDF file (letter, portrait), atomically. Works without a window.
// An empty text when written, else what went wrong.
QString WriteCutSheetPdf(const CutSheet& sheet, const std::filesystem::path& path);

} // namespace torvelix
