#pragma once

#include <QString>

#include <filesystem>
#include <functional>

namespace torvelix {

struct Session;

// Shows one of the application's messages: the fixed sentence and, beneath it, detail.
using MessageSink = std::function<void(const QString& text, const QString& detail)>;

// A message box with an OK button, the sentence as text and the detail as its
// informative text.
void ShowMessageBox(const QString& text, const QString& detail);

// The whole life of the application in startDirectory: defaults, setup.ini, then
// stringer.ini (a failed read is reported and ends the start), the main sheet run
// modally, and on every way out setup.ini then stringer.ini written from memory.
// Returns the process exit status (0).
int RunApplication(Session& session, const std::filesystem::path& startDirectory,
                   const MessageSink& message = ShowMessageBox);

} // namespace torvelix
