/*
 * Draws labels, one to a page of the label's own size, on a printer or into a PDF file. print and
 * writePdf each open a painter on a device with the same page layout and hand it to paint, which
 * asks for further pages through a callback and so works for both. Positions and sizes come from
 * PlaceLabel in inches and are multiplied by the device's dpi. print settles which printer to use
 * before any painting starts.
 */
#include "LabelPrinting.h"

#include "util/TextFile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

QPageLayout LabelPage(double width, double height)
{
    // A page size is given upright; a label wider than tall is that page turned.
    const QPageSize upright(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Inch,
                            QStringLiteral("Label"), QPageSize::ExactMatch);
    // A label 4 wide and 2 high becomes a 2 by 4 page in landscape; a square one stays portrait.
    // ExactMatch keeps Qt from replacing the size with a standard one close to it.
    return QPageLayout(upright, width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

} // namespace

// printerNames is a replaceable function; print() calls it on every job, so the list is current
// each time.
LabelPrinting::LabelPrinting(QWidget* parent)
    : printerNames([] { return QPrinterInfo::availablePrinterNames(); })
    , m_parent(parent)
{
}

bool LabelPrinting::paint(QPainter& painter, const std::vector<Label>& labels, int copies,
                          const std::function<bool()>& newPage) const
{
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const double width = labelWidth();
    const double height = labelHeight();
    bool first = true;
    for (const Label& label : labels)
        for (int copy = 0; copy < std::max(1, copies); ++copy) {
            // begin() opened the first page, so newPage is called before each later one. Copies of
            // a label come out together, and a count below 1 prints one.
            if (!first && !newPage())
                return false;
            first = false;
            for (const PlacedLabelText& text : PlaceLabel(label, width, height)) {
                const QPointF at(text.x * dpiX, text.baseline * dpiY);
                if (text.rule) {
                    // A hundredth of an inch, but at least one device unit: 3 at 300 dpi, 1 at 72.
                    painter.setPen(QPen(Qt::black, std::max(1.0, dpiY / 100.0)));
                    painter.drawLine(at, QPointF((text.x + text.maxWidth) * dpiX, at.y()));
                    continue;
                }
                QFont font(QStringLiteral("Sans Serif"));
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.height * dpiY))));
                font.setBold(text.large);
                painter.setFont(font);
                painter.setPen(Qt::black);
                const QString words = QString::fromStdString(text.text);
                const double room = text.maxWidth * dpiX;
                // A text longer than its room is set smaller (down to half its size), and
                // what still does not fit ends in "..." rather than running into the next
                // column or off the label.
                const double wide = QFontMetricsF(font, painter.device()).horizontalAdvance(words);
                if (wide > room && wide > 0) {
                    // A 40 pixel text 400 wide with room for 300 shrinks to 30. At 900 wide the
                    // ratio of 0.33 is held at 0.5, giving 20, and the elision below cuts the
                    // rest.
                    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * std::max(0.5, room / wide))));
                    painter.setFont(font);
                }
                // Measured anew, since the font may have just shrunk.
                const QFontMetricsF metrics(font, painter.device());
                painter.drawText(at, metrics.elidedText(words, Qt::ElideRight, room));
            }
        }
    return true;
}

LabelPrintOutcome LabelPrinting::print(const std::vector<Label>& labels, int copies)
{
    const QStringList names = printerNames ? printerNames() : QStringList();
    if (names.isEmpty())
        return LabelPrintOutcome::NoPrinter;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(LabelPage(labelWidth(), labelHeight()));
    // Puts the origin at the paper's corner instead of the printable area's, as positions count
    // from the label's edge.
    printer.setFullPage(true);
    const QString remembered = QString::fromStdString(rememberedPrinter());
    if (!remembered.isEmpty() && names.contains(remembered)) {
        printer.setPrinterName(remembered);
    } else {
        // The first time (or when the remembered printer is gone) the operator chooses.
        QPrintDialog dialog(&printer, m_parent);
        dialog.setObjectName("labelPrintDialog");
        dialog.setWindowTitle(QStringLiteral("Print Labels"));
        if (dialog.exec() != QDialog::Accepted)
            return LabelPrintOutcome::Cancelled;
        // Stored only once the dialog is accepted, so cancelling leaves the remembered printer as
        // it was.
        rememberPrinter(printer.printerName().toStdString());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return LabelPrintOutcome::Failed;
    const bool painted = paint(painter, labels, copies, [&] { return printer.newPage(); });
    // end() stands first so that it runs even when painting failed; both must succeed.
    return painter.end() && painted ? LabelPrintOutcome::Printed : LabelPrintOutcome::Failed;
}

std::string LabelPrinting::writePdf(const std::vector<Label>& labels, const std::filesystem::path& pdf) const
{
    // Drawn in memory, then put in place whole beside its target, as every file is.
    QByteArray bytes;
    {
        // Inside a block so that the writer is gone before bytes is read.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(LabelPage(labelWidth(), labelHeight()));
        writer.setTitle(QStringLiteral("Labels"));
        writer.setCreator(QStringLiteral("torvelix"));
        QPainter painter;
        if (!painter.begin(&writer))
            return FileErrorText(pdf, "the PDF could not be drawn");
        const bool painted = paint(painter, labels, 1, [&] { return writer.newPage(); });
        // Ends the painter whether or not painting succeeded, then checks both.
        if (!painter.end() || !painted)
            return FileErrorText(pdf, "the PDF could not be drawn");
    }
    std::string why;
    WriteFileAtomically(pdf, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why);
    // The outcome is told through this text alone; empty means written.
    return why;
}

} // namespace torvelix
