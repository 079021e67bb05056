#pragma once

#include <QApplication>
#include <QString>

#include <filesystem>
#include <functional>

namespace torvelix {

struct PageSession;

// Shows one of the application's messages: the fixed sentence and, beneath it, detail.
using MessageSink = std::function<void(const QString& text, const QString& detail)>;

// A message box with an OK button, the sentence as text and the detail as its
// informative text.
void ShowMessageBox(const QString& text, const QString& detail);

// The whole life of the application in startDirectory: defaults, setup.ini, then
// stringer.ini (a failed read is reported and ends the start), the main sheet run
// modally, and on every way out setup.ini then stringer.ini written from memory.
// The exit step is attempted once, when the window is closed and while it still shows
// (or after the window, when it never opened); each file it could not write is reported
// on stderr and, unless the application is being terminated, in a message. A setup.ini
// kept for a value beyond its range while Setup changed others is not given up
// silently: closing asks. Killed runs' temporary files (older than an hour) in the shop
// and controller folders are removed at start, the preview's sdraw.tmp at the end. Returns the process
// exit status: 1 when the exit step could not write a settings file, else 0.
// What the operator chose when another window holds the shop.
enum class ShopLockedAnswer { ReadOnly, Quit };
using ShopLockedQuestion = std::function<ShopLockedAnswer(const QString& text)>;
// The question with its two buttons, "Open Read-Only" and "Quit".
ShopLockedAnswer AskShopLocked(const QString& text);

// Another window holding the shop's lock is named (askLocked): the operator opens the
// shop read-only (no Run, no exit save) or quits.
int RunApplication(PageSession& session, const std::filesystem::path& startDirectory,
                   const MessageSink& message = ShowMessageBox,
                   const ShopLockedQuestion& askLocked = AskShopLocked);

// The application object: an action (an export, a print, a Run, any button) that fails
// with an exception is stopped there, reported in a message, and the window goes on
// with everything the operator changed; nothing ends the program behind their back.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message of an action that failed with why: shown over the active window.
void ReportActionFailure(const QString& why);

// Ends the application on SIGTERM, SIGINT or SIGHUP whatever it shows: the windows
// close the ordinary way (so that the settings are still written on the way out), and
// so does every dialog or message box open then or opened afterwards.
void CloseOnTerminationSignals(QApplication& app);
// True once such a signal has come.
bool TerminationRequested();

} // namespace torvelix
