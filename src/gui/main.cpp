#include "Application.h"
#include "Session.h"
#include "ShopFolder.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A termination signal closes the window the ordinary way, so that the settings are
// still written on the way out. The pipe is the one process-wide value: a signal
// handler can reach nothing else.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(g_signalPipe[0], &byte, 1);
}

void closeOnSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        [[maybe_unused]] ssize_t ignored = ::read(g_signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("torvelix %s\n", TORVELIX_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: torvelix [--shop DIR]\n"
                        "  --shop DIR   the shop folder (setup.ini, stringer.ini, programs) for this start\n"
                        "  --version    the version\n"
                        "Without --shop: the folder started in when it holds setup.ini, else the shop\n"
                        "used last; on a first start, a new shop is offered from the example shop.\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("torvelix");
    QApplication::setApplicationName("torvelix");
    QApplication::setApplicationVersion(TORVELIX_VERSION);
    // Numbers are read and written in the "C" form whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    closeOnSignals(app);

    const std::optional<std::filesystem::path> shop =
        torvelix::ChooseShopFolder(QApplication::arguments(), std::filesystem::current_path());
    if (!shop)
        return 0;
    // The shop folder is the start folder, as when the program is started inside it.
    std::error_code error;
    std::filesystem::current_path(*shop, error);
    torvelix::Session session;
    return torvelix::RunApplication(session, std::filesystem::absolute(*shop));
}
