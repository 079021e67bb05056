#pragma once
// What the four configuration dialogs' controllers share: the session and the operator
// they work with, and the Load and Save of their page's configuration file.

#include "shared/ConfigFile.h"

#include <string>
#include <string_view>

namespace torvelix {

struct PageSession;
class Operator;

class ConfigDialogController {
public:
    virtual ~ConfigDialogController() = default;

    // Fills the fields from the settings.
    virtual void open() = 0;
    // Loads a file the operator chooses into the settings, then fills the fields again.
    void load();
    // Saves the fields to a file the operator chooses; a file that could not be written
    // is told, as the operator would otherwise believe the configuration kept.
    void save();

protected:
    // Reads a file's text into the settings.
    using Parse = ConfigRead (*)(std::string_view text, PageSession& session, ConfigRefusals& refusals);

    // The page's files (pageIndex, extension "BOX"), read by parse.
    ConfigDialogController(PageSession& session, Operator& op, int pageIndex, const char* extension, Parse parse);

    PageSession& m_session;
    Operator& m_operator;

private:
    // The text a save writes, from the fields; what it takes into the settings as it
    // goes is stored there.
    virtual std::string fileText() = 0;

    int m_pageIndex;
    const char* m_extension;
    Parse m_parse;
};

} // namespace torvelix
