#pragma once
// A private scratch file for the preview records, so that a window running in the same
// shop folder keeps its own. The files live in one folder of the user's own in the
// temporary folder (torvelix-cli-UID); a run that was killed cannot remove its file, so
// each run first removes the files of runs that no longer live.

#include <filesystem>

namespace torvelix {

class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::filesystem::path& path() const { return m_path; }

    // The folder of the user's scratch files; empty when it cannot be made safely (it
    // must be a folder of this user's, not a link, and open to no one else).
    static std::filesystem::path folder();

private:
    std::filesystem::path m_path;
};

} // namespace torvelix
