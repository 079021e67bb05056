/*
 * Carries a page's configuration between dialog and disk. A load runs from the operator's choice
 * through ReadConfigFileText to the page's own parse, and ReportConfigRead turns the outcome into
 * messages and a bool. ParseConfigText hands over one line at a time and keeps the current one in
 * ConfigRefusals, so a value out of range is noted without ending the read. A save takes its path
 * from ChooseConfigSaveFile, then passes the text to WriteConfigFile. Loads and saves of one page
 * share the folder remembered in the session.
 */
#include "shared/ConfigFile.h"

#include "shared/PageSession.h"
#include "shared/PageDescription.h"
#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

namespace torvelix {

namespace fs = std::filesystem;

namespace {

// An index that is none of the three named pages falls to the open page's job.
StairJob& PageJob(PageJobs& pages, int pageIndex)
{
    switch (pageIndex) {
    case kBoxPage: return pages.box;
    case kMiterRisePage: return pages.miterRise;
    case kOpenRisePage: return pages.openRise;
    default: return pages.open;
    }
}

} // namespace

FileDialog ConfigFileDialog(const PageSession& session, int pageIndex, std::string_view extension)
{
    FileDialog dialog;
    const fs::path& last = session.pages.lastConfigFolder[pageIndex];
    dialog.folder = last.empty() ? session.startDirectory : last;
    // The filter's text shows the pattern in lower case from its "*" on.
    const std::string pattern = "*." + std::string(extension);
    dialog.filters = {{"Cnc Files (" + LowerCase(pattern) + ")", pattern}, {"All Files (*.*)", "*.*"}};
    dialog.askBeforeReplacing = true;
    return dialog;
}

void RememberConfigChoice(PageSession& session, int pageIndex, const fs::path& file)
{
    session.pages.lastConfigFolder[pageIndex] = file.parent_path();
    PageJob(session.pages, pageIndex).configurationFile = UpperCase(file.filename().string());
}

// The extension must come in upper case, since it is compared with the upper-cased name.
fs::path ConfigSavePath(const fs::path& chosen, std::string_view extension)
{
    // The name the program creates is its own: upper case, with a lower-case extension.
    std::string name = UpperCase(chosen.filename().string());
    const std::string upperExtension = "." + std::string(extension);
    // The size test comes first: for a name shorter than the extension the subtraction would wrap
    // and compare() would throw.
    if (name.size() >= upperExtension.size()
        && name.compare(name.size() - upperExtension.size(), upperExtension.size(), upperExtension) == 0)
        name.resize(name.size() - upperExtension.size());
    return chosen.parent_path() / (name + LowerCase(upperExtension));
}

bool ConfigRefusals::accept(std::string_view key, Limit limit, double number)
{
    if (InRange(limit, number))
        return true;
    // The key may arrive with its "=" and value; the message names the part before the "=", or the
    // whole key when there is none.
    std::string reason = OutOfRangeMessage(key.substr(0, key.find('=')), limit);
    reason.pop_back(); // the full stop
    refused.push_back({lineNumber, lineText, std::move(reason)});
    return false;
}

// The limit applies to the number as the file gives it, before the division: with divisor 2, a
// diameter of 0.5 is checked as 0.5 and stored as 0.25.
void ConfigRefusals::take(std::string_view key, Limit limit, double number, float& setting, double divisor)
{
    if (accept(key, limit, number))
        setting = ToFloat(number / divisor);
}

std::string ConfigRefusals::message(const fs::path& file) const
{
    std::string text;
    for (const RefusedValue& value : refused) {
        text += CFormat("%s%s, line %d: %s: %s; the value is not used.", text.empty() ? "" : "\n",
                        file.filename().c_str(), value.lineNumber, value.lineText.c_str(), value.reason.c_str());
    }
    return text;
}

ConfigRead ParseConfigText(std::string_view text, std::string_view header, bool tabFirstIsBlank,
                           const ConfigValue& onValue, ConfigRefusals& refusals)
{
    // Lives outside the callback, because the result is decided from the stage reached when the
    // loop ends.
    enum class Stage { Header, Body, NotOurs } stage = Stage::Header;
    ForEachTextLine(text, [&](int number, std::string_view raw) {
        if (stage == Stage::Header) {
            std::string line = UpperCase(raw.substr(0, raw.find_first_of("\r\n")));
            // Done before the trim, so that the blank put in the tab's place is trimmed away with
            // the others.
            if (tabFirstIsBlank && !line.empty() && line.front() == '\t')
                line.front() = ' ';
            TrimBlanks(line);
            if (line.find('=') == std::string::npos)
                return true;
            // Only the start of the line has to match, so text may follow the header. Returning
            // false ends the walk at a foreign file, before onValue has seen a line.
            stage = line.compare(0, header.size(), header) == 0 ? Stage::Body : Stage::NotOurs;
            return stage == Stage::Body;
        }
        // Blanks are trimmed before tabs become blanks: a tab before a key keeps the line
        // from matching.
        const std::string line = CleanSettingsLine(raw);
        const size_t equals = line.find('=');
        // Set before onValue runs, because accept() copies both into the refusal. The text is the
        // raw line, so the operator sees it in the case it was typed.
        refusals.lineNumber = number;
        refusals.lineText = std::string(raw.substr(0, raw.find_first_of("\r\n")));
        if (equals != std::string::npos)
            onValue(line, line.substr(equals + 1));
        return true;
    });
    if (stage == Stage::Header)
        return ConfigRead::NoHeader;
    return stage == Stage::Body ? ConfigRead::Read : ConfigRead::NotOurs;
}

std::optional<std::string> ReadConfigFileText(const fs::path& file)
{
    TextFileRead read = ReadTextFile(file, kMaxSettingsFileBytes);
    if (!read.ok())
        return std::nullopt;
    // The text is a member of a local, which a plain return would copy.
    return std::move(read.text);
}

bool ReportConfigRead(Operator& op, ConfigRead read, const fs::path& file, const ConfigRefusals* refusals)
{
    // Refused values only warn: the read still counts as done and the function returns true.
    if (read == ConfigRead::Read && refusals && !refusals->refused.empty())
        op.message(refusals->message(file), Icon::Warning);
    // A chosen file that cannot be read is said so, as one that cannot be written is.
    if (read == ConfigRead::NotOpened) {
        // Why, from a second look: it never blocks, and says what the file is.
        const std::string why = TextFileProblem(ReadTextFile(file, kMaxSettingsFileBytes), kMaxSettingsFileBytes);
        op.message(CFormat("Cannot Open File - %s for Read.%s", file.c_str(),
                           why.empty() ? "" : ("\n" + FileErrorText(file, why)).c_str()));
    }
    else if (read == ConfigRead::NotOurs || read == ConfigRead::NoHeader)
        op.message(kNotOurFileMessage);
    return read == ConfigRead::Read;
}

// The pointer goes into the materials vector, so it must not be kept across a change of that list.
int* MaterialDrillFlag(PageSession& session, int material)
{
    std::vector<Material>& materials = session.stringer.materials;
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (material < 0 || static_cast<size_t>(material) >= materials.size())
        return nullptr;
    return &materials[static_cast<size_t>(material)].drill;
}

std::string OneLine(const std::string& text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

bool LoadConfigFile(PageSession& session, Operator& op, int pageIndex, std::string_view extension,
                    const ConfigTextParse& parse)
{
    const std::optional<fs::path> chosen = op.chooseOpenFile(ConfigFileDialog(session, pageIndex, extension));
    if (!chosen)
        return false;
    // Remembered before the file is read, so a file that then fails to load still sets the page's
    // folder and configuration name.
    RememberConfigChoice(session, pageIndex, *chosen);
    const std::optional<std::string> text = ReadConfigFileText(*chosen);
    ConfigRefusals refusals;
    // A file that was read but is empty goes to parse; only a missing text counts as NotOpened.
    const ConfigRead read = text ? parse(*text, refusals) : ConfigRead::NotOpened;
    return ReportConfigRead(op, read, *chosen, &refusals);
}

std::optional<fs::path> ChooseConfigSaveFile(PageSession& session, Operator& op, int pageIndex, std::string_view extension)
{
    const std::optional<fs::path> chosen = op.chooseSaveFile(ConfigFileDialog(session, pageIndex, extension));
    if (!chosen)
        return std::nullopt;
    // The page remembers the name as chosen; the extension is settled only in the path returned.
    RememberConfigChoice(session, pageIndex, *chosen);
    return ConfigSavePath(*chosen, extension);
}

void WriteConfigFile(Operator& op, const fs::path& file, std::string_view content)
{
    if (std::string why; !WriteFileAtomically(file, WithCrLf(content), &why))
        op.message(CFormat("Cannot Open File - %s for Write.\n%s", file.c_str(), why.c_str()));
}

} // namespace torvelix
