#pragma once
// Printing the labels of output.pnt: through the shop's label program when there is
// one on this machine, otherwise on the system's printer through the window, and as a
// PDF on request. Where nothing can print, the operator is told so.

#include <filesystem>
#include <optional>

namespace torvelix {

struct Session;
struct WindowCalls;
class Operator;

// CONTROLLERPATH/output.pnt and CONTROLLERPATH/printlabelqz.exe.
std::filesystem::path LabelFilePath(const Session& session);
std::filesystem::path LabelProgramPath(const Session& session);
// True when the shop's label program is a program this machine can start.
bool HasLabelProgram(const Session& session);

// The labels of the label file printed copies times (a pair's labels twice, one for
// each board): started in the label program when there is one, else sent to the
// window's printing (window: what the window does, empty on the command line). Tells the operator when they cannot be printed.
void PrintLabelFile(Session& session, const WindowCalls& window, Operator& op, int copies);

// "Print Labels": the last run's labels printed once more.
void ReprintLabels(Session& session, const WindowCalls& window, Operator& op);

// "Save Labels as PDF...": the last run's labels into a PDF the operator chooses.
// The PDF written; nothing when none was (cancelled, or refused with its message).
std::optional<std::filesystem::path> SaveLabelsAsPdf(Session& session, const WindowCalls& window, Operator& op);

} // namespace torvelix
