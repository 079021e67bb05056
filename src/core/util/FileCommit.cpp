#include "util/FileCommit.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalName = ".torvelix-commit";
constexpr const char* kJournalHead = "TORVELIX COMMIT\n";
constexpr const char* kDoneSuffix = ".done";

struct CommitFault {
    std::mutex mutex;
    std::function<int(const fs::path&)> hook;
};

CommitFault& commitFault()
{
    static CommitFault fault;
    return fault;
}

int faultFor(const fs::path& target)
{
    CommitFault& fault = commitFault();
    std::lock_guard lock(fault.mutex);
    return fault.hook ? fault.hook(target) : 0;
}

// The old file's copy beside it while a commit runs: a hard link (nothing copied), or a
// copy on a file system without links.
fs::path backupName(const fs::path& target)
{
    static std::atomic<int> counter{0};
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    return folder / ("." + target.filename().string() + ".old-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
}

bool copyAside(const fs::path& from, const fs::path& to, int& error)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    error = errno;
    if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EMLINK && error != ENOSYS)
        return false;
    const TextFileRead old = ReadTextFile(from, kMaxJobFileBytes * 4);
    if (!old.ok())
        return false;
    errno = 0;
    if (WriteFileAtomically(to, old.text))
        return true;
    error = errno;
    return false;
}

// A file (or a link) whose old content a commit keeps; a folder in a file's place is not
// one: putting the file there fails, with the folder untouched.
bool regularFileAt(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

} // namespace

std::string FileProblemText(const fs::path& file, int error)
{
    if (error == 0)
        return file.string() + ": the file could not be written whole";
    return file.string() + ": " + std::strerror(error);
}

std::string FileProblemText(const CommitProblem& problem)
{
    if (!problem.any())
        return {};
    return problem.text.empty() ? FileProblemText(problem.file, problem.error) : problem.text;
}

void SetCommitFaultForTesting(std::function<int(const fs::path&)> hook)
{
    CommitFault& fault = commitFault();
    std::lock_guard lock(fault.mutex);
    fault.hook = std::move(hook);
}

FileCommit::FileCommit(fs::path journalFolder)
    : m_journal((journalFolder.empty() ? fs::path(".") : journalFolder) / kJournalName)
{
}

FileCommit::~FileCommit()
{
    if (m_prepared)
        rollback();
    for (Entry& entry : m_entries)
        if (entry.file)
            entry.file->discard();
}

void FileCommit::fail(const fs::path& file, int error, std::string text)
{
    if (!m_problem.any())
        m_problem = {file, error, std::move(text)};
}

bool FileCommit::stage(const fs::path& target, std::string_view content, bool flushToDisk)
{
    auto file = std::make_unique<AtomicFile>();
    errno = 0;
    bool ok = file->open(target);
    if (ok) {
        file->flushToDisk(flushToDisk);
        ok = file->write(content) && file->close();
    }
    if (!ok) {
        const int error = errno;
        // The writer's own words name what the file is (a FIFO, a folder).
        fail(target, error, file->error());
        file->discard();
        return false;
    }
    Entry entry;
    entry.target = target;
    entry.file = std::move(file);
    m_entries.push_back(std::move(entry));
    return true;
}

void FileCommit::adopt(std::unique_ptr<AtomicFile> file)
{
    Entry entry;
    entry.target = file->target();
    entry.file = std::move(file);
    m_entries.push_back(std::move(entry));
}

void FileCommit::remove(const fs::path& target)
{
    Entry entry;
    entry.target = target;
    entry.removal = true;
    m_entries.push_back(std::move(entry));
}

void FileCommit::guard(const fs::path& target)
{
    Entry entry;
    entry.target = target;
    entry.guarded = true;
    m_entries.push_back(std::move(entry));
}

bool FileCommit::staged(const fs::path& target) const
{
    for (const Entry& entry : m_entries)
        if (entry.file && entry.target == target)
            return true;
    return false;
}

bool FileCommit::prepare()
{
    if (m_prepared)
        return true;
    if (m_problem.any()) {
        rollback();
        return false;
    }
    std::string journal = kJournalHead;
    for (Entry& entry : m_entries) {
        entry.hadOld = regularFileAt(entry.target);
        if (entry.hadOld)
            entry.backup = backupName(entry.target);
        const std::string temp = entry.file ? entry.file->temporaryPath() : std::string();
        for (const std::string& path : {entry.target.string(), temp, entry.backup.string()})
            if (path.find_first_of("\t\n") != std::string::npos) {
                fail(entry.target, EINVAL);
                rollback();
                return false;
            }
        journal += std::string(entry.hadOld ? "1" : "0") + "\t" + entry.target.string() + "\t" + temp + "\t" +
                   entry.backup.string() + "\n";
    }
    // The journal first: a run killed from here on is undone by the next one.
    errno = 0;
    if (!WriteFileAtomically(m_journal, journal)) {
        fail(m_journal, errno);
        rollback();
        return false;
    }
    m_prepared = true;
    for (Entry& entry : m_entries) {
        if (!entry.hadOld)
            continue;
        int error = 0;
        if (!copyAside(entry.target, entry.backup, error)) {
            fail(entry.target, error);
            rollback();
            return false;
        }
        entry.backedUp = true;
    }
    return true;
}

bool FileCommit::commit()
{
    if (!prepare())
        return false;
    for (Entry& entry : m_entries) {
        if (entry.guarded)
            continue;
        int error = faultFor(entry.target);
        bool ok = error == 0;
        if (ok && entry.removal) {
            ok = ::unlink(entry.target.c_str()) == 0 || errno == ENOENT;
            error = ok ? 0 : errno;
        } else if (ok) {
            errno = 0;
            ok = entry.file->commit();
            error = ok ? 0 : errno;
        }
        if (!ok) {
            fail(entry.target, error);
            rollback();
            return false;
        }
        entry.replaced = true;
    }
    finish();
    return true;
}

void FileCommit::restore()
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->file)
            entry->file->discard();
        if (!entry->replaced && !entry->guarded) {
            if (entry->backedUp)
                ::unlink(entry->backup.c_str());
            continue;
        }
        if (entry->hadOld && entry->backedUp) {
            // A rename between two links of one file does nothing: the copy then goes.
            ::rename(entry->backup.c_str(), entry->target.c_str());
            ::unlink(entry->backup.c_str());
        }
        else if (!entry->hadOld)
            ::unlink(entry->target.c_str());
    }
}

void FileCommit::rollback()
{
    if (m_prepared)
        restore();
    for (Entry& entry : m_entries)
        if (entry.file)
            entry.file->discard();
    if (m_prepared)
        ::unlink(m_journal.c_str());
    m_entries.clear();
    m_prepared = false;
}

void FileCommit::finish()
{
    // The journal renamed "done" is the commit done; the old copies follow it, then the
    // journal. A run killed in between leaves the old copies to the next one to remove.
    const fs::path done = m_journal.string() + kDoneSuffix;
    ::rename(m_journal.c_str(), done.c_str());
    for (Entry& entry : m_entries)
        if (entry.backedUp)
            ::unlink(entry.backup.c_str());
    ::unlink(done.c_str());
    m_entries.clear();
    m_prepared = false;
}

int WriteProblemOf(const fs::path& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    std::string trial = (folder / ".torvelix-trial.XXXXXX").string();
    const int fd = ::mkostemp(trial.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    const std::string block(4096, ' ');
    int error = 0;
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(trial.c_str());
    return error;
}

namespace {

// The entries of a journal: had an old file, target, file written aside, old copy.
std::vector<std::array<std::string, 4>> journalEntries(const fs::path& journal)
{
    std::vector<std::array<std::string, 4>> entries;
    const TextFileRead read = ReadTextFile(journal, kMaxSettingsFileBytes);
    if (!read.ok())
        return entries;
    std::string_view text = read.text;
    if (text.rfind(kJournalHead, 0) != 0)
        return entries;
    text.remove_prefix(std::strlen(kJournalHead));
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break; // a journal cut short was never complete: nothing was put in place
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::vector<std::string> fields;
        while (true) {
            const std::size_t tab = line.find('\t');
            fields.emplace_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        if (fields.size() == 4)
            entries.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return entries;
}

} // namespace

void RecoverInterruptedCommit(const fs::path& folder)
{
    const fs::path journal = (folder.empty() ? fs::path(".") : folder) / kJournalName;
    const fs::path done = journal.string() + kDoneSuffix;
    // A commit that was done: only its old copies are left to remove.
    for (const auto& [hadOld, target, temp, backup] : journalEntries(done)) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        if (!backup.empty())
            ::unlink(backup.c_str());
    }
    ::unlink(done.c_str());
    // A commit that was not: every file it had replaced gets its old content back.
    for (const auto& [hadOld, target, temp, backup] : journalEntries(journal)) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        if (hadOld == "1") {
            // The old copy, when it was made, goes back; without it the target was
            // never touched.
            if (!backup.empty() && regularFileAt(backup)) {
                ::rename(backup.c_str(), target.c_str());
                ::unlink(backup.c_str());
            }
        } else {
            ::unlink(target.c_str());
        }
    }
    ::unlink(journal.c_str());
    // Whoever recovers holds the shop's lock: no other run writes into the folder, so a
    // file written aside there (".NAME.XXXXXX.torvelix-tmp") or an old copy
    // (".NAME.old-PID-N", kept out of the hour-old sweep: only a recovery may drop it) is
    // what a killed run left.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(journal.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (name.size() < 9 || name[0] != '.' || !entry.is_regular_file(ignored))
            continue;
        const std::size_t old = name.rfind(".old-");
        const bool oldCopy = old != std::string::npos && old > 1 &&
                             name.find_first_not_of("0123456789-", old + 5) == std::string::npos;
        if (oldCopy || IsTemporaryFileName(name))
            fs::remove(entry.path(), ignored);
    }
}

FileIdentity IdentityOf(const fs::path& path, std::string_view text)
{
    FileIdentity identity;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.size = static_cast<std::uint64_t>(text.size());
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    crypto_generichash(identity.digest.data(), identity.digest.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    return identity;
}

FileIdentity CurrentIdentity(const fs::path& path, std::size_t maxBytes)
{
    const TextFileRead read = ReadTextFile(path, maxBytes);
    if (!read.ok())
        return {};
    return IdentityOf(path, read.text);
}

} // namespace torvelix
