#pragma once
// "Export Drawing…" and "Print…" for a page: the shop drawing of what the page shows,
// as a DXF, PDF or SVG file chosen by its type, or printed (with a preview first).

#include "drawing/StringerDrawing.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>

namespace torvelix {

class DrawingActions : public QWidget {
    Q_OBJECT
public:
    // makeSheets: the sheets to export or print now (one a page, one a batch layout);
    // empty when there is nothing to draw (the page has told the operator why).
    // suggestedName: the file name the export dialog starts with, without its type.
    DrawingActions(std::function<std::vector<DrawingSheet>()> makeSheets, std::function<QString()> suggestedName,
                   QWidget* parent = nullptr);

    void exportDrawing();
    void print();

private:
    // The status line of the page this row stands on.
    void tell(const QString& text);

    std::function<std::vector<DrawingSheet>()> m_makeSheets;
    std::function<QString()> m_suggestedName;
};

// Sizes a print preview so that its whole toolbar, the Print button with it, is in view
// (within the screen).
void FitPrintPreview(QDialog& preview);

// Writes sheets to path as the path's type says (.dxf, .pdf or .svg; a DXF or SVG file
// holds the first sheet). An empty text when written, else why not.
QString ExportDrawingFile(const std::vector<DrawingSheet>& sheets, const QString& path);

} // namespace torvelix
