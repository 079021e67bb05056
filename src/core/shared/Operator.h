#pragma once
// What a page needs from the person at the machine. The window answers with message
// boxes and file dialogs, the command line with its arguments, a test with a recorder.

#include "shared/PageFields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

enum class Icon { None, Warning };

struct FileFilter {
    std::string text;    // "GCode File(*.tap)"
    std::string pattern; // "*.tap"
};

struct FileDialog {
    std::filesystem::path folder;  // where it opens
    std::string fileName;          // the name it offers
    std::vector<FileFilter> filters;
    bool askBeforeReplacing = true;
};

// The outcome of the password dialog.
enum class PasswordAnswer { Accepted, Refused, Cancelled };

class Operator {
public:
    virtual ~Operator() = default;

    // A message box with an OK button.
    virtual void message(std::string_view text, Icon icon = Icon::None) = 0;
    virtual bool askYesNo(std::string_view question) = 0;
    // Whether to write a program the check found errors in; the answer offered is No.
    virtual bool askWriteAnyway(std::string_view question) { return askYesNo(question); }
    virtual std::optional<std::filesystem::path> chooseSaveFile(const FileDialog& dialog) = 0;
    virtual std::optional<std::filesystem::path> chooseOpenFile(const FileDialog& dialog) = 0;
    virtual void focusField(FieldId field) = 0;

    // The modal dialogs a page opens. The password dialog checks what is typed itself.
    virtual PasswordAnswer askPassword() = 0;
    virtual void runSetupDialog() = 0;
    virtual void runConfigurationDialog() = 0;

    // After a Run: minimise the window, or close the application.
    virtual void minimiseWindow() = 0;
    virtual void closeApplication() = 0;
};

} // namespace torvelix
