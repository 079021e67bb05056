#include "Application.h"

#include "CMainSheet.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "preview/PreviewScratch.h"
#include "settings/SettingsLifecycle.h"
#include "settings/SetupFile.h"
#include "settings/ShopFile.h"
#include "util/FileCommit.h"
#include "util/ShopLock.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <exception>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

namespace torvelix {

namespace {

// A signal handler can reach nothing but process-wide values: the pipe that wakes the
// event loop, and whether a termination signal has come.
int g_signalPipe[2] = {-1, -1};
bool g_terminating = false;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(g_signalPipe[0], &byte, 1);
}

// Closes every window, dialog and message box: a modal one returns from its exec and
// the code after it runs on to the way out.
void closeEveryWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

} // namespace

void CloseOnTerminationSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] ssize_t ignored = ::read(g_signalPipe[1], &byte, 1);
        if (g_terminating)
            return;
        g_terminating = true;
        closeEveryWindow();
        // A dialog the way out opens after this (a message, a question) is closed too.
        auto* sweep = new QTimer(&app);
        QObject::connect(sweep, &QTimer::timeout, &app, closeEveryWindow);
        sweep->start(50);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool TerminationRequested()
{
    return g_terminating;
}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ReportActionFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        ReportActionFailure(QStringLiteral("an unknown error"));
    }
    return false;
}

void ReportActionFailure(const QString& why)
{
    std::cerr << "torvelix: an action failed: " << why.toStdString() << "\n";
    QMessageBox box(QMessageBox::Warning, QString(),
                    QStringLiteral("That could not be done: %1.\nThe window goes on with every change kept.").arg(why),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("actionFailure");
    box.exec();
}

void ShowMessageBox(const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

namespace {

// The exit save, each failure on stderr and, unless the application is being
// terminated, in a message: the sentence, and the file and reason beneath it.
std::vector<std::string> saveAtExit(PageSession& session, const MessageSink& message)
{
    const std::vector<std::string> failures = SaveSettings(session);
    for (const std::string& failure : failures) {
        std::cerr << failure << "\n";
        if (TerminationRequested())
            continue;
        const std::size_t lineEnd = failure.find('\n');
        message(QString::fromStdString(failure.substr(0, lineEnd)),
                lineEnd == std::string::npos ? QString() : QString::fromStdString(failure.substr(lineEnd + 1)));
    }
    return failures;
}

// setup.ini kept for a value beyond its range while Setup changed others: the operator
// saves the changes with that value at its default, closes without them, or goes back
// (false). Terminated, the file is kept as it is and nothing is asked.
bool askAboutKeptSetup(QWidget& window, Session& session)
{
    const KeptSetupState state = SetupStateAtExit(session.setup, session.guard);
    if (state.exit == KeptSetupExit::Save) {
        if (session.guard.keptSetup)
            ReleaseKeptSetup(session.guard); // every value mended
        return true;
    }
    if (state.exit == KeptSetupExit::KeepQuietly || TerminationRequested())
        return true;
    QMessageBox box(QMessageBox::Warning, window.windowTitle(),
                    QString::fromStdString(KeptSetupQuestion(session.startDirectory / kSetupFileName, state)),
                    QMessageBox::NoButton, &window);
    box.setObjectName("keptSetupQuestion");
    QPushButton* save = box.addButton(QObject::tr("Save with Default"), QMessageBox::AcceptRole);
    save->setObjectName("saveWithDefault");
    QPushButton* discard = box.addButton(QObject::tr("Close without Saving"), QMessageBox::DestructiveRole);
    discard->setObjectName("closeWithoutSaving");
    QPushButton* back = box.addButton(QObject::tr("Go Back"), QMessageBox::RejectRole);
    back->setObjectName("goBack");
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() == save) {
        ReleaseKeptSetup(session.guard);
        return true;
    }
    return box.clickedButton() == discard;
}

} // namespace

ShopLockedAnswer AskShopLocked(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Shop in use"), text);
    box.setObjectName("shopLockedBox");
    box.setInformativeText(QStringLiteral("Read-only: you can look at the shop's jobs, but not run them, and "
                                          "nothing is saved when you close the window."));
    QPushButton* readOnly = box.addButton(QStringLiteral("Open Read-Only"), QMessageBox::AcceptRole);
    readOnly->setObjectName("openReadOnlyButton");
    QPushButton* quit = box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    quit->setObjectName("quitButton");
    box.setDefaultButton(quit);
    box.exec();
    return box.clickedButton() == readOnly ? ShopLockedAnswer::ReadOnly : ShopLockedAnswer::Quit;
}

int RunApplication(PageSession& session, const std::filesystem::path& startDirectory,
                   const MessageSink& message, const ShopLockedQuestion& askLocked)
{
    // One writer per shop: the window holds the shop's lock as long as it is open. A
    // second window on the same shop may look at it, read-only, or not open.
    ShopLock lock;
    if (!lock.acquire(startDirectory)) {
        const std::string text = lock.error() != 0 ? ShopBusyMessage(startDirectory, lock)
                                                   : ShopOpenElsewhereMessage(lock.holder());
        if (askLocked(QString::fromStdString(text)) == ShopLockedAnswer::Quit)
            return 0;
        session.readOnly = true;
    } else {
        RecoverInterruptedCommit(startDirectory);
    }
    SettingsLoad load = ReadSettings(session, startDirectory);
    std::vector<std::string> failures;
    bool saved = false;
    // Temporary files of runs that were killed, in the shop and the controller's folder.
    RemoveStaleTemporaryFiles(startDirectory);
    if (load.ok && !session.setup.controllerPath.empty())
        RemoveStaleTemporaryFiles(session.setup.controllerPath);
    // The label program runs on its own; one that cannot be started is not reported.
    WindowCalls window;
    window.startProgram = [](const std::filesystem::path& program, const std::vector<std::string>& arguments) {
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        QProcess::startDetached(QString::fromStdString(program.string()), list);
    };
    if (load.ok) {
        // A shop without shop.ini gets one with its defaults and their comments, so the
        // operator finds the settings to change.
        if (!ShopFileExists(startDirectory) && !session.readOnly)
            WriteShopFile(startDirectory, session.shop);
        // Values beyond their ranges were not used; their files are kept from the exit save.
        if (!load.refused.empty()) {
            std::string detail;
            for (const std::string& refused : load.refused)
                detail += (detail.empty() ? "" : "\n") + refused;
            message(QString("Some settings are out of range and were not used."), QString::fromStdString(detail));
        }
        CMainSheet sheet(session, window);
        sheet.setCloseStep([&] {
            if (session.readOnly)
                return true; // saves nothing: the shop belongs to the window that holds it
            if (!askAboutKeptSetup(sheet, session))
                return false;
            // Saved while the window is still there, so that a failure is seen over it.
            failures = saveAtExit(session, message);
            saved = true;
            return true;
        });
        sheet.exec();
    } else {
        if (!session.readOnly)
            GuardUnreadableSettings(session, load);
        message(QString::fromStdString(load.message), QString::fromStdString(load.detail));
    }
    // A read-only window saves nothing: the shop belongs to the window that holds it.
    if (session.readOnly)
        return 0;
    // Once: a save that failed is not tried again behind the operator's back.
    if (!saved)
        failures = saveAtExit(session, message);
    // The preview's scratch file is of this run only.
    std::error_code ignored;
    std::filesystem::remove(startDirectory / kPreviewScratchName, ignored);
    return failures.empty() ? 0 : 1;
}

} // namespace torvelix
