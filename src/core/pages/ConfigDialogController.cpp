/*
 * Carries out Load and Save for a configuration dialog. The derived class supplies the page index,
 * the extension and the parse function, and its open() and fileText() move values between fields
 * and settings.
 */
#include "pages/ConfigDialogController.h"

#include "shared/Operator.h"

namespace torvelix {

ConfigDialogController::ConfigDialogController(PageSession& session, Operator& op, int pageIndex,
                                               const char* extension, Parse parse)
    : m_session(session)
    , m_operator(op)
    , m_pageIndex(pageIndex)
    , m_extension(extension)
    , m_parse(parse)
{
}

void ConfigDialogController::load()
{
    // When this returns false, open() is skipped and the typed fields stay.
    if (LoadConfigFile(m_session, m_operator, m_pageIndex, m_extension,
                       [this](std::string_view text, ConfigRefusals& refusals) {
                           return m_parse(text, m_session, refusals);
                       }))
        open();
}

void ConfigDialogController::save()
{
    // fileText() may store into the settings, so it runs only once a file is chosen.
    if (const std::optional<std::filesystem::path> file =
            ChooseConfigSaveFile(m_session, m_operator, m_pageIndex, m_extension))
        WriteConfigFile(m_operator, *file, fileText());
}

} // namespace torvelix
