#pragma once
// Labels on paper and in PDF files: one label a page, the page the size of the shop's
// label (shop.ini), the texts placed as the core places them.

#include "batch/LabelSheet.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace torvelix {

class LabelPrinting {
public:
    explicit LabelPrinting(QWidget* parent);

    // The labels on the label printer, each label copies times in a row (a pair's two
    // boards get theirs together). The print dialog chooses the printer the first time;
    // it is remembered in shop.ini and used without asking after that.
    LabelPrintOutcome print(const std::vector<Label>& labels, int copies);
    // The labels into a PDF, one label a page.
    std::string writePdf(const std::vector<Label>& labels, const std::filesystem::path& pdf) const;

    // The printers of this computer (the system's list; a test gives its own).
    std::function<QStringList()> printerNames;
    // The shop's label: its size in inches and the printer remembered for it.
    std::function<double()> labelWidth = [] { return 4.0; };
    std::function<double()> labelHeight = [] { return 2.0; };
    std::function<std::string()> rememberedPrinter = [this] { return m_printer; };
    std::function<void(const std::string&)> rememberPrinter = [this](const std::string& name) { m_printer = name; };

private:
    // Draws labels on the painter's device, starting a new page before every label after
    // the first. False when a page could not be started.
    bool paint(QPainter& painter, const std::vector<Label>& labels, int copies,
               const std::function<bool()>& newPage) const;

    QWidget* m_parent;
    std::string m_printer;
};

} // namespace torvelix
