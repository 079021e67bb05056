/*
 * Collects the drawing files a command asks for and writes one sheet to each of them. take() fills
 * the paths while the options are read, and WriteDrawingOutputs later writes those that are set,
 * going on after a failure so that each problem is reported. A build without TORVELIX_WITH_PDF
 * answers a PDF request with an error.
 */
#include "DrawingExport.h"

#include "drawing/DrawingDxf.h"
#include "drawing/DrawingSvg.h"

#ifdef TORVELIX_WITH_PDF
#include "DrawingSheetPainter.h"
#endif

#include <ostream>

namespace torvelix {

bool DrawingOutputs::take(const std::string& option, const std::string& value)
{
    // A repeated option replaces the earlier path.
    if (option == "--dxf")
        dxf = value;
    else if (option == "--pdf")
        pdf = value;
    else if (option == "--preview")
        svg = value;
    else
        return false;
    return true;
}

bool CanWritePdf()
{
#ifdef TORVELIX_WITH_PDF
    return true;
#else
    return false;
#endif
}

bool WriteDrawingOutputs(const DrawingSheet& sheet, const DrawingOutputs& outputs, std::ostream& err)
{
    // Only ever changes to false, so a later success cannot hide an earlier failure.
    bool ok = true;
    auto cannot = [&](const std::filesystem::path& path, const std::string& why) {
        err << "torvelix-cli: cannot write " << path.string() << (why.empty() ? "" : ": " + why) << "\n";
        ok = false;
    };
    if (outputs.dxf && !WriteDrawingDxf(sheet, *outputs.dxf))
        cannot(*outputs.dxf, "");
    if (outputs.svg && !WriteDrawingSvg(sheet, *outputs.svg))
        cannot(*outputs.svg, "");
    if (outputs.pdf) {
#ifdef TORVELIX_WITH_PDF
        const QString problem = WriteDrawingPdf({sheet}, *outputs.pdf);
        if (!problem.isEmpty())
            cannot(*outputs.pdf, problem.toStdString());
#else
        cannot(*outputs.pdf, "this command line was built without Qt, which writes PDF");
#endif
    }
    return ok;
}

} // namespace torvelix
