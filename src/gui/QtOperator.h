#pragma once
// The window's operator: message boxes, file dialogs and the page's modal dialogs.

#include "shared/Operator.h"

#include <functional>

class QWidget;

namespace torvelix {

struct PageSession;

class QtOperator : public Operator {
public:
    // parent owns the dialogs; focus finds the widget of a field.
    QtOperator(PageSession& session, QWidget* parent, std::function<QWidget*(FieldId)> focus);

    // What the page's Configuration button opens; true when it was left with OK.
    std::function<bool()> configurationDialog;

    void message(std::string_view text, Icon icon) override;
    bool askYesNo(std::string_view question) override;
    bool askWriteAnyway(std::string_view question) override;
    std::optional<std::filesystem::path> chooseSaveFile(const FileDialog& dialog) override;
    std::optional<std::filesystem::path> chooseOpenFile(const FileDialog& dialog) override;
    void focusField(FieldId field) override;
    PasswordAnswer askPassword() override;
    void runSetupDialog() override;
    void runConfigurationDialog() override;
    void minimiseWindow() override;
    void closeApplication() override;

    // While quiet (a recompute as the operator types), field messages and focus moves
    // are left out: the page shows what does not read beside the field.
    void setQuiet(bool quiet) { m_quiet = quiet; }

    // The file last chosen in a save dialog (the program a Run wrote); empty before.
    const std::filesystem::path& lastSavedFile() const { return m_lastSaved; }

private:
    PageSession& m_session;
    QWidget* m_parent;
    std::filesystem::path m_lastSaved;
    std::function<QWidget*(FieldId)> m_focus;
    bool m_quiet = false;
};

} // namespace torvelix
