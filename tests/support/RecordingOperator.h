/*
 * Stands in for the operator so that controller code runs without windows. Each call is logged in
 * a public list or counter, and calls that need a reply take it from a queue or a preset value. A
 * test fills the answers before it drives the controller and reads the logs afterwards.
 */
#pragma once
// An operator for controller tests: records every message and question, and answers
// dialogs from what the test queued.

#include "shared/Operator.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace torvelix::test {

class RecordingOperator : public Operator {
public:
    std::vector<std::string> messages;
    std::vector<Icon> icons;
    std::vector<FieldId> focused;
    std::vector<FileDialog> saveDialogs;
    std::vector<FileDialog> openDialogs;
    // Answers are used up in the order queued. A queued nullopt gives the same reply as an empty
    // queue but keeps its place before later answers.
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<bool> yesNoAnswers; // Yes when none is queued
    // One reply for all askings, not used up like the queues.
    PasswordAnswer passwordAnswer = PasswordAnswer::Accepted;
    int passwordAsked = 0;
    int setupDialogs = 0;
    int configurationDialogs = 0;
    int minimised = 0;
    int closed = 0;
    std::function<void()> onConfiguration;
    std::function<void()> onSetup;

    void message(std::string_view text, Icon icon) override
    {
        messages.emplace_back(text);
        icons.push_back(icon);
    }
    // The question joins messages but adds no icon, so the two lists stop matching by index once a
    // question is asked.
    bool askYesNo(std::string_view question) override
    {
        messages.emplace_back(question);
        if (yesNoAnswers.empty())
            return true;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> chooseSaveFile(const FileDialog& dialog) override
    {
        saveDialogs.push_back(dialog);
        return next(saveAnswers);
    }
    std::optional<std::filesystem::path> chooseOpenFile(const FileDialog& dialog) override
    {
        openDialogs.push_back(dialog);
        return next(openAnswers);
    }
    void focusField(FieldId field) override { focused.push_back(field); }
    PasswordAnswer askPassword() override
    {
        ++passwordAsked;
        return passwordAnswer;
    }
    void runSetupDialog() override
    {
        // Counted before the callback, which therefore sees this opening included. An unset
        // callback is skipped, since calling an empty std::function throws.
        ++setupDialogs;
        if (onSetup)
            onSetup();
    }
    void runConfigurationDialog() override
    {
        ++configurationDialogs;
        if (onConfiguration)
            onConfiguration();
    }
    void minimiseWindow() override { ++minimised; }
    void closeApplication() override { ++closed; }

private:
    static std::optional<std::filesystem::path> next(std::deque<std::optional<std::filesystem::path>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        // Copied before pop_front, which destroys the element front() refers to.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace torvelix::test
