#pragma once
// The GUI application a printed sheet's fonts need: the command line has none of its own.

#include <QGuiApplication>

#include <clocale>
#include <memory>
#include <string>

namespace torvelix {

// The command line the application is made with; it must outlive the application, and
// the application may take its own arguments out of it: each writer keeps its own.
struct SheetArguments {
    int argc = 3;
    char arg0[13] = "torvelix-cli";
    char arg1[10] = "-platform";
    char arg2[10] = "offscreen";
    char* argv[4] = {arg0, arg1, arg2, nullptr};
};

// An offscreen application for as long as the result is kept, when none runs yet;
// otherwise nothing. Qt takes the user's locale for the C library: numbers stay as "C"
// writes them.
inline std::unique_ptr<QGuiApplication> SheetApplication(SheetArguments& arguments)
{
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        app = std::make_unique<QGuiApplication>(arguments.argc, arguments.argv);
        std::setlocale(LC_ALL, locale.c_str());
    }
    return app;
}

} // namespace torvelix
