#pragma once
// What the benchmarks share: a scratch folder of this run's own, removed when the run
// ends, the example shop's settings read from a copy in it, a page's operator who shows
// nothing, and the box pair the simulation benchmarks cut.

#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "batch/BatchJobFile.h"
#include "shared/Operator.h"
#include "pages/BoxPageController.h"
#include "settings/SettingsLifecycle.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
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
inline void OpenShop(PageSession& session)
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
inline void RecomputeBoxPair(BoxPageController& page, int rises)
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

// A batch layout of 500 stringers joined into one program as the batch run writes it:
// box pairs of one rise with every top and bottom code, every fifth a miter rise of one
// rise (500 stairs of 12 rises would run past the 10,000 inches a program may reach).
struct JoinedLayout {
    BatchStore store;
    LayoutFiles files;
    std::string program;
    std::vector<JoinedSpan> spans;
    const std::vector<BatchRecord>& layout() { return store.layout(0); }
};

inline void JoinLayout500(PageSession& session, JoinedLayout& joined)
{
    static const char* boxBottoms[] = {"CSFWN", "STD/OPEN", "OPEN/STD", "WINDER", "STD", "CSFWN/WINDER"};
    static const char* boxTops[] = {"POINTS", "WINDER", "FLUSH"};
    static const char* miterBottoms[] = {"STD", "BN", "NONE", "LONGCUT"};
    static const char* miterTops[] = {"REG", "NONE", "WRAP", "CUT"};
    const std::filesystem::path job = Scratch() / "joined500.csv";
    {
        std::ofstream out(job, std::ios::binary);
        out << "Job,Layout,Route,...\n";
        for (int i = 0; i < 500; ++i) {
            if (i % 5 != 4)
                out << "J" << i << ",1,R,0,16,PAIR,7.375,10.25,1," << boxTops[i % 3] << "," << boxBottoms[i % 6]
                    << ",*,2.5,*,*,*,1,C,L,S,X,*,N,M\n";
            else
                out << "M" << i << ",1,R,1,16,RH,7.25,10.5,1," << miterTops[i % 4] << "," << miterBottoms[i % 4]
                    << ",3.5,*,*,*,*,1,C,L,S,X,*,N,M\n";
        }
    }
    WriteLengthsFile(session, job);
    ReadJobFile(LengthsFilePath(job), joined.store);
    const std::filesystem::path folder = Scratch() / "joined500";
    std::filesystem::create_directories(folder);
    joined.files = GenerateLayout(session, joined.layout(), 0, folder, nullptr);
    JoinLayoutText(session, joined.layout(), joined.files, joined.program, &joined.spans);
}

} // namespace torvelix::bench
