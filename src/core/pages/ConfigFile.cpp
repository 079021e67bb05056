/*
 * Prepares the file dialog for a page's configuration, remembers the folder and name chosen, and
 * shapes the name of a saved file. The page index picks both the folder slot and the job, so the
 * next dialog for that page opens in the remembered folder.
 */
#include "pages/ConfigFile.h"

#include "Session.h"
#include "pages/StairPageController.h"
#include "util/CText.h"

namespace torvelix {

namespace fs = std::filesystem;

namespace {

StairJob& pageJob(PageJobs& pages, int pageIndex)
{
    switch (pageIndex) {
    case kBoxPage: return pages.box;
    case kMiterRisePage: return pages.miterRise;
    case kOpenRisePage: return pages.openRise;
    // Any index not listed above lands on the open job.
    default: return pages.open;
    }
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

FileDialog ConfigFileDialog(const Session& session, int pageIndex, std::string_view extension)
{
    FileDialog dialog;
    const fs::path& last = session.pages.lastConfigFolder[pageIndex];
    // Until a folder is remembered for this page, the dialog opens in the start directory.
    dialog.folder = last.empty() ? session.startDirectory : last;
    // The filter's text shows the pattern in lower case from its "*" on.
    const std::string pattern = "*." + std::string(extension);
    dialog.filters = {{"Cnc Files (" + lowerCase(pattern) + ")", pattern}, {"All Files (*.*)", "*.*"}};
    dialog.askBeforeReplacing = true;
    return dialog;
}

void RememberConfigChoice(Session& session, int pageIndex, const fs::path& file)
{
    session.pages.lastConfigFolder[pageIndex] = file.parent_path();
    pageJob(session.pages, pageIndex).configurationFile = upperCase(file.filename().string());
}

fs::path ConfigSavePath(const fs::path& chosen, std::string_view extension)
{
    // The name the program creates is its own: upper case, with a lower-case extension.
    std::string name = upperCase(chosen.filename().string());
    const std::string upperExtension = "." + std::string(extension);
    // The comparison needs the extension passed in upper case. With "MRS", both "stairs" and
    // "stairs.mrs" become "STAIRS.mrs", while "stairs.txt" keeps its ending and becomes
    // "STAIRS.TXT.mrs".
    if (name.size() >= upperExtension.size()
        && name.compare(name.size() - upperExtension.size(), upperExtension.size(), upperExtension) == 0)
        name.resize(name.size() - upperExtension.size());
    return chosen.parent_path() / (name + lowerCase(upperExtension));
}

std::string OneLine(const std::string& text)
{
    // Without a line break the search gives npos, and the whole text is returned.
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace torvelix
