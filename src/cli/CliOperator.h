#pragma once
// The operator of the command line: messages go to stderr, the save dialog is answered
// by -o, and nothing else is asked.

#include "shared/Operator.h"

#include <ostream>

namespace torvelix {

class CliOperator : public Operator {
public:
    CliOperator(std::ostream& err, std::optional<std::filesystem::path> outputFile)
        : m_err(err)
        , m_outputFile(std::move(outputFile))
    {
    }

    void message(std::string_view text, Icon) override
    {
        m_err << text << "\n";
        ++m_messages;
    }
    // How many messages the page has given so far.
    int messages() const { return m_messages; }
    bool askYesNo(std::string_view) override { return false; }
    // A program the check found errors in is written only with --force.
    bool askWriteAnyway(std::string_view) override
    {
        m_checkRefused = !m_force;
        return m_force;
    }
    void setForce(bool force) { m_force = force; }
    // Whether the Run stopped at the check's errors.
    bool checkRefused() const { return m_checkRefused; }
    std::optional<std::filesystem::path> chooseSaveFile(const FileDialog&) override { return m_outputFile; }
    std::optional<std::filesystem::path> chooseOpenFile(const FileDialog&) override { return std::nullopt; }
    void focusField(FieldId) override {}
    PasswordAnswer askPassword() override { return PasswordAnswer::Cancelled; }
    void runSetupDialog() override {}
    void runConfigurationDialog() override {}
    void minimiseWindow() override {}
    void closeApplication() override {}

private:
    std::ostream& m_err;
    std::optional<std::filesystem::path> m_outputFile;
    int m_messages = 0;
    bool m_force = false;
    bool m_checkRefused = false;
};

} // namespace torvelix
