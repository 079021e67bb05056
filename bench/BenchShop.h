#pragma once
// What the benchmarks share: a scratch folder of this run's own, removed when the run
// ends, the example shop's settings read from a copy in it, a page's operator who shows
// nothing, and the box pair the simulation benchmarks cut.

#include "Session.h"
#include "pages/Operator.h"
#include "stringers/box/BoxPageController.h"
#include "settings/SettingsLifecycle.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace torvelix::bench {

inline std::filesystem::path Scratch()
{
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("torvelix-bench-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

// The example shop's setup.ini and stringer.ini, copied into the scratch folder and read
// as the application reads them; the preview records there too.
inline void OpenShop(Session& session)
{
    namespace fs = std::filesystem;
    const fs::path dir = Scratch();
    std::error_code ignored;
    for (const char* name : {"setup.ini", "stringer.ini"})
        fs::copy_file(fs::path(TORVELIX_EXAMPLES_DIR) / "shop" / name, dir / name,
                      fs::copy_options::overwrite_existing, ignored);
    ReadSettings(session, dir);
    session.recorder.setFile(dir / "sdraw.tmp");
}

// A page's operator who shows nothing and chooses no file; every yes-or-no question gets
// the one answer given.
class QuietOperator : public Operator {
public:
    explicit QuietOperator(bool yes = false) : m_yes(yes) {}
    void message(std::string_view, Icon) override {}
    bool askYesNo(std::string_view) override { return m_yes; }
    std::optional<std::filesystem::path> chooseSaveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseOpenFile(const FileDialog&) override { return std::nullopt; }
    void focusField(FieldId) override {}
    PasswordAnswer askPassword() override { return PasswordAnswer::Cancelled; }
    void runSetupDialog() override {}
    void runConfigurationDialog() override {}
    void minimiseWindow() override {}
    void closeApplication() override {}

private:
    bool m_yes;
};

// The box page's pair of rises on the BOTH SIDES fixture (7.375 rise, 10.25 run),
// recomputed once.
inline void RecomputeBoxPair(CBoxPageController& page, int rises)
{
    page.activate();
    PageFields& f = page.fields();
    f.select(FieldId::StringerType, 0);
    page.listChanged(FieldId::StringerType);
    f.select(FieldId::Fixture, 2);
    page.listChanged(FieldId::Fixture);
    f.setText(FieldId::Rises, std::to_string(rises));
    f.setText(FieldId::RiseHeight, "7.375");
    f.setText(FieldId::RoughCut, "10.25");
    page.ReadLengths();
    page.Recompute();
}

} // namespace torvelix::bench
