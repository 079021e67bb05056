#pragma once
// The shop drawing files a command asks for: --dxf FILE, --pdf FILE, --preview FILE.svg.

#include "drawing/StringerDrawing.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace torvelix {

struct DrawingOutputs {
    std::optional<std::filesystem::path> dxf;
    std::optional<std::filesystem::path> pdf;
    std::optional<std::filesystem::path> svg;
    bool any() const { return dxf || pdf || svg; }
    // Takes option (with its value) when it names a drawing file; false otherwise.
    bool take(const std::string& option, const std::string& value);
};

// Whether this command line can write a PDF (it is built with Qt).
bool CanWritePdf();

// Writes each file asked for; a file that cannot be written is reported on err and
// makes the answer false.
bool WriteDrawingOutputs(const DrawingSheet& sheet, const DrawingOutputs& outputs, std::ostream& err);

} // namespace torvelix
