/*
 * Finds the folder the application works in and, when there is none, offers to make one by copying
 * the example shop. ChooseShopFolder ties the rest together: it tries the command line, the start
 * folder and the remembered folder in that order, and asks the operator when none of them serves.
 * A folder counts as a shop once the setup file is in it. The remembered folder lives in QSettings
 * and is left out of account when the command line names a folder.
 */
#include "ShopFolder.h"

#include "settings/SetupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <system_error>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kShopKey = "shop/folder";

fs::path toPath(const QString& text)
{
    return fs::path(text.toStdString());
}

QString toText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

std::optional<fs::path> ShopArgument(const QStringList& arguments)
{
    // Starts at 1 because argument 0 is the program's own name. A trailing "--shop" with nothing
    // after it matches neither form and is passed over. "--shop=work" gives "work": the prefix is
    // 7 characters long.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--shop" && i + 1 < arguments.size())
            return toPath(arguments[i + 1]);
        if (arguments[i].startsWith("--shop="))
            return toPath(arguments[i].mid(7));
    }
    return std::nullopt;
}

fs::path ExampleShopFolder()
{
    const fs::path installed = toPath(QCoreApplication::applicationDirPath()) / TORVELIX_DATA_FROM_BIN
                               / "torvelix" / "examples" / "shop";
    // With the error_code overload a missing or unreadable folder is a plain false instead of an
    // exception, and the source tree's folder is used.
    std::error_code error;
    if (fs::is_directory(installed, error))
        return fs::weakly_canonical(installed, error);
    return fs::path(TORVELIX_SOURCE_EXAMPLE_SHOP);
}

bool IsShopFolder(const fs::path& folder)
{
    std::error_code error;
    return fs::is_regular_file(folder / kSetupFileName, error);
}

bool CreateShopFromExample(const fs::path& example, const fs::path& folder, QString& reason)
{
    std::error_code error;
    if (!fs::is_directory(example, error)) {
        reason = QString("The example shop %1 is missing.").arg(toText(example));
        return false;
    }
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        reason = QString("The folder %1 could not be made.").arg(toText(folder));
        return false;
    }
    // Only the example's top level is copied; subfolders are passed over. If the example cannot be
    // opened, the loop runs zero times with error set, which the test after the loop reports.
    for (const fs::directory_entry& entry : fs::directory_iterator(example, error)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path target = folder / entry.path().filename();
        // symlink_status looks at the link itself, so a dangling link in the shop counts as a file
        // already there and is left alone.
        if (fs::exists(fs::symlink_status(target, error)))
            continue; // the shop's own file stays
        if (!fs::copy_file(entry.path(), target, error) || error) {
            reason = QString("%1 could not be copied into %2.")
                         .arg(toText(entry.path().filename()), toText(folder));
            return false;
        }
    }
    if (error) {
        reason = QString("The example shop %1 could not be read.").arg(toText(example));
        return false;
    }
    return true;
}

fs::path DefaultShopFolder()
{
    return toPath(QDir::homePath()) / "torvelix-shop";
}

std::optional<fs::path> RememberedShopFolder()
{
    const QString folder = QSettings().value(kShopKey).toString();
    if (folder.isEmpty())
        return std::nullopt;
    return toPath(folder);
}

void RememberShopFolder(const fs::path& folder)
{
    QSettings settings;
    settings.setValue(kShopKey, toText(folder));
    // Writes the setting out now rather than when Qt next gets to it.
    settings.sync();
}

std::optional<fs::path> ChooseShopFolder(const QStringList& arguments, const fs::path& startFolder)
{
    const std::optional<fs::path> named = ShopArgument(arguments);
    if (named && IsShopFolder(*named))
        return named;
    // A folder named with --shop that is no shop yet is not swapped for another one: the search is
    // skipped and that very folder is offered for creation.
    if (!named) {
        if (IsShopFolder(startFolder))
            return startFolder;
        if (const std::optional<fs::path> remembered = RememberedShopFolder(); remembered && IsShopFolder(*remembered))
            return remembered;
    }

    fs::path folder = named.value_or(DefaultShopFolder());
    QMessageBox box(QMessageBox::Question, "TORVELIX",
                    "There is no shop folder yet. Create one from the example shop?");
    box.setInformativeText(QString("The example's settings and job file are copied into %1; "
                                   "files already there are kept.")
                               .arg(toText(folder)));
    QPushButton* create = box.addButton("Create", QMessageBox::AcceptRole);
    create->setObjectName("createShopButton");
    QPushButton* choose = nullptr;
    if (!named) {
        choose = box.addButton("Choose Folder...", QMessageBox::ActionRole);
        choose->setObjectName("chooseShopButton");
    }
    box.addButton("Quit", QMessageBox::RejectRole)->setObjectName("quitButton");
    box.setDefaultButton(create);
    box.exec();
    if (choose && box.clickedButton() == choose) {
        const QString chosen = QFileDialog::getExistingDirectory(nullptr, "Shop Folder", QDir::homePath());
        if (chosen.isEmpty())
            return std::nullopt;
        folder = toPath(chosen);
    } else if (box.clickedButton() != create) {
        return std::nullopt;
    }
    // A chosen folder that already is a shop passes through here too; it keeps its files and gains
    // the missing ones.
    QString reason;
    if (!CreateShopFromExample(ExampleShopFolder(), folder, reason)) {
        QMessageBox::warning(nullptr, "TORVELIX", "The shop folder could not be created. " + reason);
        return std::nullopt;
    }
    if (!named)
        RememberShopFolder(folder);
    return folder;
}

} // namespace torvelix
