#include "Application.h"

#include "MainSheet.h"
#include "Session.h"
#include "settings/SettingsLifecycle.h"
#include "settings/ShopFile.h"

#include <QMessageBox>
#include <QProcess>
#include <QStringList>

namespace torvelix {

void ShowMessageBox(const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.exec();
}

int RunApplication(Session& session, const std::filesystem::path& startDirectory,
                   const MessageSink& message)
{
    SettingsLoad load = ReadSettings(session, startDirectory);
    // The label program runs on its own; one that cannot be started is not reported.
    session.startProgram = [](const std::filesystem::path& program, const std::vector<std::string>& arguments) {
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        QProcess::startDetached(QString::fromStdString(program.string()), list);
    };
    if (load.ok) {
        // A shop without shop.ini gets one with its defaults and their comments, so the
        // operator finds the settings to change.
        if (!ShopFileExists(startDirectory))
            WriteShopFile(startDirectory, session.shop);
        // Values beyond their ranges were not used; their files are kept from the exit save.
        if (!load.refused.empty()) {
            std::string detail;
            for (const std::string& refused : load.refused)
                detail += (detail.empty() ? "" : "\n") + refused;
            message(QString("Some settings are out of range and were not used."), QString::fromStdString(detail));
        }
        CMainSheet sheet(session);
        sheet.exec();
    } else {
        GuardUnreadableSettings(session, load);
        message(QString::fromStdString(load.message), QString::fromStdString(load.detail));
    }
    for (const std::string& failure : SaveSettings(session))
        message(QString::fromStdString(failure), QString());
    return 0;
}

} // namespace torvelix
