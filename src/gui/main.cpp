/*
 * Answers the version and help options on the console, or else sets up the Qt application, picks a
 * shop folder, makes it the current folder and hands one PageSession to the application's run. The
 * order matters: the application object must exist before its arguments are read, and the session,
 * declared after it, is destroyed before it.
 */
#include "Application.h"
#include "shared/PageSession.h"
#include "ShopFolder.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv)
{
    // Looked for before the application object exists, so both options work without a display; the
    // first match in argument order wins.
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
    torvelix::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName("torvelix");
    QApplication::setApplicationName("torvelix");
    QApplication::setApplicationVersion(TORVELIX_VERSION);
    // Numbers are read and written in the "C" form whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    torvelix::CloseOnTerminationSignals(app);

    const std::optional<std::filesystem::path> shop =
        torvelix::ChooseShopFolder(QApplication::arguments(), std::filesystem::current_path());
    // With no folder chosen the start ends with status 0, as a normal exit.
    if (!shop)
        return 0;
    // The shop folder is the start folder, as when the program is started inside it.
    std::error_code error;
    std::filesystem::current_path(*shop, error);
    torvelix::PageSession session;
    return torvelix::RunApplication(session, std::filesystem::absolute(*shop));
}
