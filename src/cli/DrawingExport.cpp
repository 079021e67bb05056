/*
 * Collects the paths of the drawing files asked for and writes one sheet to each of them. A failed
 * file does not stop the others, and PDF output depends on whether TORVELIX_WITH_PDF was defined
 * for the build.
 */
#include "DrawingExport.h"

#include "drawing/DrawingDxf.h"
#include "drawing/DrawingSvg.h"

#ifdef TORVELIX_WITH_PDF
#include "DrawingSheetPainter.h"
#endif

#include <ostream>

namespace torvelix {

// A repeated option replaces the earlier path; false leaves the caller free to try the option as
// something else.
bool DrawingOutputs::take(const std::string& option, const std::string& value)
{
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
    // Each failure is said as "cannot write PATH: REASON"; the writers name the path.
    bool ok = true;
    auto cannot = [&](const std::string& why) {
        err << "torvelix-cli: cannot write " << why << "\n";
        ok = false;
    };
    std::string why;
    if (outputs.dxf && !WriteDrawingDxf(sheet, *outputs.dxf, &why))
        cannot(why);
    if (outputs.svg && !WriteDrawingSvg(sheet, *outputs.svg, &why))
        cannot(why);
    if (outputs.pdf) {
#ifdef TORVELIX_WITH_PDF
        // This writer reports failure by a text that is not empty.
        const QString problem = WriteDrawingPdf({sheet}, *outputs.pdf);
        if (!problem.isEmpty())
            cannot(problem.toStdString());
#else
        // Asking for a PDF here counts as a failed file.
        cannot(outputs.pdf->string() + ": this command line was built without Qt, which writes PDF");
#endif
    }
    return ok;
}

} // namespace torvelix
