/*
 * Prints, reprints or saves as a PDF the labels that stand in the label file. The file is read
 * anew for each request and no labels are held between calls. PrintLabelFile prefers the label
 * program and falls back to the window's printing, while the two operator commands first pass
 * through LabelsOfLastRun, which explains why there is nothing to print.
 */
#include "batch/LabelPrinting.h"

#include "Session.h"
#include "batch/LabelSheet.h"
#include "batch/WindowCalls.h"
#include "shared/JobList.h"
#include "shared/Operator.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <optional>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<Label>> ReadLabels(const Session& session)
{
    // Never blocks on a FIFO or reads a device without end.
    const TextFileRead read = ReadTextFile(LabelFilePath(session), kMaxJobFileBytes);
    // An unreadable file gives nullopt, while a readable one without labels gives an empty vector;
    // the callers treat both as no labels.
    if (!read.ok())
        return std::nullopt;
    return ParseLabels(read.text);
}

// Where the labels are when nothing here prints them.
std::string NothingPrintsMessage(const Session& session)
{
    return CFormat("The labels were not printed: this computer has no printer set up, and there is no label "
                   "program %s.\nThey are in %s; \"Save Labels as PDF...\" on the Batch Process page keeps them "
                   "as a PDF to print elsewhere.",
                   LabelProgramPath(session).string().c_str(), LabelFilePath(session).string().c_str());
}

// The labels are there to print: "Print Labels" and "Save Labels as PDF..." say why
// when they are not.
std::optional<std::vector<Label>> LabelsOfLastRun(Session& session, Operator& op)
{
    // Checked before the file, so labels left from an earlier run are not offered while Print
    // Labels is off.
    if (session.setup.printLabels == 0) {
        op.message("Labels are not printed: turn on Print Labels in Setup, then run the layout.");
        return std::nullopt;
    }
    std::optional<std::vector<Label>> labels = ReadLabels(session);
    if (!labels || labels->empty()) {
        op.message(CFormat("There are no labels yet: %s is written when a layout is run.",
                           LabelFilePath(session).string().c_str()));
        return std::nullopt;
    }
    return labels;
}

} // namespace

fs::path LabelFilePath(const Session& session) { return fs::path(session.setup.controllerPath) / "output.pnt"; }

fs::path LabelProgramPath(const Session& session)
{
    return fs::path(session.setup.controllerPath) / "printlabelqz.exe";
}

bool HasLabelProgram(const Session& session)
{
    // With the error code, a missing or unreachable path gives false instead of throwing. The file
    // must also be executable by this user, or printing goes to the window.
    std::error_code error;
    const fs::path program = LabelProgramPath(session);
    return fs::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0;
}

void PrintLabelFile(Session& session, const WindowCalls& window, Operator& op, int copies)
{
    // Returns even when the window cannot start programs, so labels meant for the label program do
    // not also reach the printer. Each copy is a separate start: copies of 2 starts it twice with
    // the same file.
    if (HasLabelProgram(session)) {
        // The shop's own label program reads the file itself; it is not waited for.
        if (window.startProgram)
            for (int copy = 0; copy < copies; ++copy)
                window.startProgram(LabelProgramPath(session), {LabelFilePath(session).string()});
        return;
    }
    // Without a window (the command line) nothing here prints: the command line says
    // where the labels are.
    if (!window.labelOutput.print)
        return;
    const std::optional<std::vector<Label>> labels = ReadLabels(session);
    if (!labels || labels->empty())
        return;
    // The outcome decides what the operator hears: a print that worked or that was cancelled needs
    // no message.
    switch (window.labelOutput.print(*labels, copies)) {
    case LabelPrintOutcome::Printed:
    case LabelPrintOutcome::Cancelled:
        break;
    case LabelPrintOutcome::NoPrinter:
        op.message(NothingPrintsMessage(session));
        break;
    case LabelPrintOutcome::Failed:
        op.message("The labels could not be printed: the printer did not take them.");
        break;
    }
}

void ReprintLabels(Session& session, const WindowCalls& window, Operator& op)
{
    // Used only as a check that labels exist; PrintLabelFile reads the file again if it prints
    // them itself.
    if (LabelsOfLastRun(session, op))
        PrintLabelFile(session, window, op, 1);
}

std::optional<fs::path> SaveLabelsAsPdf(Session& session, const WindowCalls& window, Operator& op)
{
    const std::optional<std::vector<Label>> labels = LabelsOfLastRun(session, op);
    if (!labels || !window.labelOutput.writePdf)
        return std::nullopt;
    FileDialog dialog;
    dialog.folder = session.setup.controllerPath;
    dialog.fileName = "labels.pdf";
    dialog.filters = {{"PDF files (*.pdf)", "*.pdf"}};
    std::optional<fs::path> pdf = op.chooseSaveFile(dialog);
    if (!pdf)
        return std::nullopt;
    // Only a name without any extension is completed: "labels" becomes "labels.pdf", but
    // "labels.txt" stays as chosen.
    if (!pdf->has_extension())
        *pdf += ".pdf";
    // writePdf returns the reason it failed, and an empty string means the PDF was written.
    if (const std::string why = window.labelOutput.writePdf(*labels, *pdf); !why.empty()) {
        op.message(CannotWriteMessage(*pdf) + "\n" + why);
        return std::nullopt;
    }
    return pdf;
}

} // namespace torvelix
