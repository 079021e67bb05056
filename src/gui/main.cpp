#include "Application.h"
#include "Session.h"

#include <QApplication>

#include <clocale>
#include <filesystem>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers are read and written in the "C" form whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    torvelix::CloseOnTerminationSignals(app);

    torvelix::Session session;
    return torvelix::RunApplication(session, std::filesystem::current_path());
}
