#pragma once
// Several files of one Run put in place together: each is written aside first (beside
// its target), and only when every one is complete do they take their targets' places.
// When one cannot be written or put in place, none replaces its old file: one already
// replaced gets its old content back. A journal in the shop folder names the files
// while they are being put in place, so that a run killed half-way is undone by the
// next program that takes the shop (RecoverInterruptedCommit).

#include "util/TextFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// The file that stopped a commit and the system's reason.
struct CommitProblem {
    std::filesystem::path file;
    int error = 0; // errno; 0 when the system gave none
    std::string text; // "PATH: REASON" as the file's writer put it, when it did
    bool any() const { return !file.empty(); }
};

// "PATH: No space left on device"; without a system reason "PATH: the file could not be
// written whole".
std::string FileProblemText(const std::filesystem::path& file, int error);
// The same for a commit's problem ("" when there is none).
std::string FileProblemText(const CommitProblem& problem);

class FileCommit {
public:
    // The journal goes into journalFolder (the shop folder, which the shop lock guards).
    explicit FileCommit(std::filesystem::path journalFolder);
    ~FileCommit();
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Writes content beside target now. False (problem() says why) when it could not.
    bool stage(const std::filesystem::path& target, std::string_view content, bool flushToDisk = true);
    // A file written aside by someone else (closed, complete) to be put in place with the rest.
    void adopt(std::unique_ptr<AtomicFile> file);
    // The file is removed by the commit (and back if the commit fails).
    void remove(const std::filesystem::path& target);
    // The caller replaces target itself after prepare(); if the commit fails or is
    // rolled back, its old content is put back (or a new file removed).
    void guard(const std::filesystem::path& target);
    bool staged(const std::filesystem::path& target) const;

    // Keeps a copy of every old file and writes the journal. False (problem() set,
    // nothing changed, everything staged discarded) when it could not.
    bool prepare();
    // Puts every staged file in place and removes the files to remove (prepare() first
    // when not done). False (problem() set) when one could not be: then every target is
    // as it was before prepare().
    bool commit();
    // Everything back as it was before prepare(); staged files discarded.
    void rollback();

    const CommitProblem& problem() const { return m_problem; }

private:
    struct Entry {
        std::filesystem::path target;
        std::unique_ptr<AtomicFile> file; // staged; null for a removal or a guarded file
        bool removal = false;
        bool guarded = false;
        bool hadOld = false;
        bool backedUp = false;
        bool replaced = false;
        std::filesystem::path backup;
    };
    // The first problem stands; text is the writer's "PATH: REASON" where it gave one.
    void fail(const std::filesystem::path& file, int error, std::string text = {});
    void restore();
    void finish();

    std::filesystem::path m_journal;
    std::vector<Entry> m_entries;
    bool m_prepared = false;
    CommitProblem m_problem;
};

// Why a file cannot be written at target, found by trying as a writer would (a folder
// in its place, a missing or refused folder, a full disk): an errno, 0 when a trial
// file can be written there.
int WriteProblemOf(const std::filesystem::path& target);

// A commit that a killed run left half done (its journal in folder): every file it had
// replaced gets its old content back, its files written aside are removed, and so is
// every file a killed run left written aside in folder. Only for a holder of the
// folder's shop lock.
void RecoverInterruptedCommit(const std::filesystem::path& folder);

// For tests: while set, putting a file in place whose target the hook names fails with
// the errno it returns (0: no fault). An empty hook ends the fault.
void SetCommitFaultForTesting(std::function<int(const std::filesystem::path& target)> hook);

// What a file was when it was read: its size, its modification time and a digest of its
// bytes. A file saved over must still be the one that was read.
struct FileIdentity {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::array<unsigned char, 32> digest{};
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at path whose bytes are text (as just read).
FileIdentity IdentityOf(const std::filesystem::path& path, std::string_view text);
// The identity of the file at path as it is now (read again); exists false when it
// cannot be read.
FileIdentity CurrentIdentity(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace torvelix
