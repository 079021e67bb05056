/*
 * Exports or prints the drawing sheets a page supplies. Both buttons ask the page's callback for
 * fresh sheets and stop quietly when there are none. Export then asks for a path and lets
 * ExportDrawingFile choose the writer by its suffix, while printing paints the sheets through a
 * preview. Success is told through the nearest SheetPage above this widget; failures are shown to
 * the operator or handed to ReportActionFailure.
 */
#include "DrawingActions.h"

#include "Application.h"
#include "DrawingSheetPainter.h"
#include "drawing/DrawingDxf.h"
#include "drawing/DrawingSvg.h"

#include "SheetPage.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace torvelix {

QString ExportDrawingFile(const std::vector<DrawingSheet>& sheets, const QString& path)
{
    // The DXF and SVG branches take sheets.front(), which needs at least one sheet.
    if (sheets.empty())
        return QStringLiteral("There is no drawing to export.");
    // Only the last suffix counts, in any case: "part.v2.DXF" gives "dxf".
    const QString type = QFileInfo(path).suffix().toLower();
    const std::filesystem::path file = path.toStdString();
    if (type == QLatin1String("pdf"))
        return WriteDrawingPdf(sheets, file);
    bool written = false;
    std::string why;
    if (type == QLatin1String("dxf"))
        written = WriteDrawingDxf(sheets.front(), file, &why);
    else if (type == QLatin1String("svg"))
        written = WriteDrawingSvg(sheets.front(), file, &why);
    else
        return QStringLiteral("Choose a file of type .dxf, .pdf or .svg.");
    // The reason is used only on failure; a null QString, which is also empty, means written.
    return written ? QString() : QString::fromStdString(why);
}

// Both callbacks are kept and run at each click, so whatever they capture must live as long as
// this widget.
DrawingActions::DrawingActions(std::function<std::vector<DrawingSheet>()> makeSheets,
                               std::function<QString()> suggestedName, QWidget* parent)
    : QWidget(parent)
    , m_makeSheets(std::move(makeSheets))
    , m_suggestedName(std::move(suggestedName))
{
    auto* exportButton = new QPushButton(tr("Export Drawing…"), this);
    exportButton->setObjectName("exportDrawingButton");
    auto* printButton = new QPushButton(tr("Print…"), this);
    printButton->setObjectName("printDrawingButton");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {exportButton, printButton}) {
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a field
        // could then press it.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    connect(exportButton, &QPushButton::clicked, this, &DrawingActions::exportDrawing);
    connect(printButton, &QPushButton::clicked, this, &DrawingActions::print);
}

void DrawingActions::exportDrawing()
{
    // Taken before the file dialog opens, so the file shows the page as it was at the click.
    const std::vector<DrawingSheet> sheets = m_makeSheets();
    if (sheets.empty())
        return;
    const QString dxf = tr("DXF drawing (*.dxf)");
    const QString pdf = tr("PDF sheet (*.pdf)");
    const QString svg = tr("SVG drawing (*.svg)");
    QString filter = pdf;
    // The filter goes in as the preselected choice and comes back as the one picked. It matters
    // only for a name without a suffix: "part.dxf" under the PDF filter is still written as DXF.
    QString path = QFileDialog::getSaveFileName(this, tr("Export Drawing"), m_suggestedName() + ".pdf",
                                                dxf + ";;" + pdf + ";;" + svg, &filter);
    if (path.isEmpty())
        return;
    // A name typed without its type takes the type of the filter chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == dxf ? ".dxf" : filter == svg ? ".svg" : ".pdf";
    QString problem;
    // An exception must not pass out of a slot into Qt's event loop, so it becomes the problem
    // text shown below.
    try {
        problem = ExportDrawingFile(sheets, path);
    } catch (const std::exception& failure) {
        problem = QString::fromLocal8Bit(failure.what()); // out of memory, say: the window goes on
    }
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Export Drawing"), tr("The drawing was not written."),
                        QMessageBox::Ok, this);
        box.setInformativeText(problem);
        box.exec();
        return;
    }
    tell(tr("Exported the drawing to %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void DrawingActions::tell(const QString& text)
{
    // The page this row stands on says it in the window's status line.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        // The nearest page gets the text and the walk ends; with no page above, nothing is said.
        if (auto* page = qobject_cast<SheetPage*>(up)) {
            emit page->statusChanged(text);
            return;
        }
    }
}

void DrawingActions::print()
{
    const std::vector<DrawingSheet> sheets = m_makeSheets();
    if (sheets.empty())
        return;
    // Declared before the preview, which keeps a pointer to it, and read again after the dialog
    // closes for the printer or file chosen there.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromStdString(sheets.front().title));
    // The preview's Print button opens the print dialog (printer, pages, copies).
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName("drawingPrintPreview");
    // The signal can come more than once, for the preview and again for the print. Each time the
    // same sheets are painted, and capturing them by reference works because they outlive exec().
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&sheets](QPrinter* target) {
                try {
                    PrintDrawingSheets(*target, sheets);
                } catch (const std::exception& failure) {
                    ReportActionFailure(QString::fromLocal8Bit(failure.what()));
                }
            });
    FitPrintPreview(preview);
    // The dialog is accepted once its print dialog was, and the sheets printed.
    if (preview.exec() != QDialog::Accepted)
        return;
    const QString count = sheets.size() == 1 ? tr("the drawing") : tr("%1 drawing sheets").arg(sheets.size());
    // An output file name is set when the operator printed to a file; otherwise the printer is
    // named.
    if (!printer.outputFileName().isEmpty())
        tell(tr("Printed %1 to %2").arg(count, QDir::toNativeSeparators(printer.outputFileName())));
    else
        tell(tr("Printed %1 on %2").arg(count, printer.printerName()));
}

void FitPrintPreview(QDialog& preview)
{
    // The preview's toolbar puts what does not fit (its Print button last) behind an
    // arrow: the dialog opens wide enough for the whole toolbar and tall enough for a
    // page, within the screen.
    preview.ensurePolished();
    // The least size wanted: a toolbar 1000 wide raises the width to 1040.
    QSize size(900, 700);
    if (const QToolBar* tools = preview.findChild<QToolBar*>())
        size.setWidth(std::max(size.width(), tools->sizeHint().width() + 40));
    // The screen's limit comes last and wins: with 1024 x 768 available, 1040 x 700 becomes 1004 x
    // 700.
    if (const QScreen* screen = preview.screen() ? preview.screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(20, 60));
    preview.resize(size);
}

} // namespace torvelix
