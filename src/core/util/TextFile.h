#pragma once
// Plain text files as the settings, configuration, job and program files use them: read
// whole (only regular files of a bounded size) and taken line by line whatever bytes
// they hold; written to a temporary file beside the target and put in its place only
// when complete.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

// A settings or configuration file larger than this is not one the program wrote.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;
// A program `check` reads. The largest program the writer makes is a joined layout of
// 500 records: a pair of 100-rise stringers with its cut-offs is under 80 KB, so 500 of
// them stay below 40 MB; what is larger than this is no program of ours.
inline constexpr std::size_t kMaxCheckedProgramBytes = 128 * 1024 * 1024;
// A job file of 500 layouts of 500 records of 254 characters stays below this.
inline constexpr std::size_t kMaxJobFileBytes = 64 * 1024 * 1024;

enum class TextFileStatus { Read, CannotOpen, NotRegular, TooLarge };

struct TextFileRead {
    TextFileStatus status = TextFileStatus::CannotOpen;
    std::string text; // the file's bytes as they are, when read
    int error = 0;    // the system's errno when it could not be opened or read
    std::string kind; // what a path that is no regular file is ("a FIFO", "a folder", ...)
    bool ok() const { return status == TextFileStatus::Read; }
};

// Reads the whole file. A path that is not a regular file (a folder, a device such as
// /dev/zero, a FIFO, also through a link) is not read, and neither is one larger than
// maxBytes: nothing blocks and nothing grows without bound.
TextFileRead ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

// Why a read gave no text, in words ("the file cannot be opened", "not a regular file",
// "larger than 1 MB").
std::string TextFileProblem(TextFileStatus status, std::size_t maxBytes);
// The same, with the system's reason and what the path is: "No such file or directory",
// "a FIFO, not a regular file", "larger than 1 MB".
std::string TextFileProblem(const TextFileRead& read, std::size_t maxBytes);

// What a path that is not a regular file is, in words: "a folder", "a FIFO", "a
// device", "a socket"; empty for a regular file. Follows links.
std::string FileKindName(unsigned mode);

// "PATH: REASON", the form every failed open, write or rename is reported in.
std::string FileErrorText(const std::filesystem::path& path, std::string_view reason);
// "PATH: " and the system's text of errorNumber ("No space left on device").
std::string FileErrorText(const std::filesystem::path& path, int errorNumber);

// Opens a file that is not written atomically (the preview scratch file, a probe for
// writing) as a stdio stream without ever blocking on it: mode is "rb", "wb" or "ab". A
// path that exists and is not a regular file (a FIFO, a device, a folder, also behind
// a link) is refused before anything is done to it. Null when it could not be opened,
// with why ("PATH: a FIFO, not a regular file", "PATH: Permission denied").
std::FILE* OpenRegularFile(const std::filesystem::path& path, const char* mode, std::string* why = nullptr);

// Calls onLine for each line of text, in order, with its 1-based number and its text
// including the line feed that ended it (the last line may have none). "\r\n" is taken
// as one line end, as a text-mode read takes it; a NUL byte ends the line's text, as it
// ends a C string. onLine returns false to stop. Returns false when onLine stopped it.
bool ForEachTextLine(std::string_view text,
                     const std::function<bool(int lineNumber, std::string_view line)>& onLine);

// The first line of text holding a byte that no text file holds (a control character
// other than tab, carriage return and line feed, or a NUL): its 1-based number and its
// text without the line end, the bytes shown as "\xNN". Nothing for plain text.
struct BinaryLine {
    int lineNumber = 0;
    std::string shown;
};
std::optional<BinaryLine> FindBinaryLine(std::string_view text);

// Every temporary file this program makes ends in this, after six random characters:
// ".setup.ini.a8XfQ2.torvelix-tmp". A start removes those a killed run left behind.
inline constexpr std::string_view kTemporarySuffix = ".torvelix-tmp";

// True when name is one of this program's temporary files.
bool IsTemporaryFileName(std::string_view name);

// Removes this program's temporary files in folder (not below it) last changed more
// than maxAgeSeconds ago: those of a run that was killed. Returns how many it removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, long maxAgeSeconds = 3600);

// A file written beside its target (".name.XXXXXX.torvelix-tmp" in the same folder) and
// renamed over it only when complete and flushed to disk: a crash, a kill or a full disk
// leaves the old file or the new one, never part of one. Not committed, the temporary
// file is removed and the target left as it was. A target that is a symbolic link is
// written through it: the file it names is replaced, in that file's folder, and the link
// stays. A target that exists and is not a regular file (a FIFO, a device, a folder) is
// refused at open.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. With keepContent the target's present content (if
    // any) is copied in first, so that writing adds to its end. False when it could not.
    bool open(const std::filesystem::path& target, bool keepContent = false);
    // The open stream to write to (null when not open).
    std::FILE* stream() const { return m_stream; }
    bool write(std::string_view data);
    // Flushes and closes the stream, keeping the temporary file for a later commit or
    // reopen. False when anything written so far failed to reach the disk.
    bool close();
    // Opens the closed temporary file again to add to its end.
    bool reopen();
    // Closes, flushes to disk and renames over the target. False (the temporary file
    // removed, the target untouched) when any write, the flush or the rename failed.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();
    // A write that failed elsewhere (a stream user that saw an error) fails the commit.
    void markFailed() { m_failed = true; }
    // Without the flush the file is still put in place whole or not at all (the old
    // one removed just before), but a power cut may lose it: for files that every run
    // writes again (a batch's program files), where a flush per file costs more than
    // the whole run.
    void flushToDisk(bool flush) { m_flushToDisk = flush; }

    bool isOpen() const { return m_stream != nullptr; }
    bool pending() const { return !m_temporary.empty(); }
    // The target as given (the file replaced at commit is the one its links name).
    const std::filesystem::path& target() const { return m_target; }
    // The file written aside (empty when none is pending).
    const std::string& temporaryPath() const { return m_temporary; }
    // Why the first step that failed failed, as "PATH: REASON" ("/shop/setup.ini: No
    // space left on device"); empty while nothing failed.
    const std::string& error() const { return m_error; }

private:
    void fail(const std::filesystem::path& path, int errorNumber);
    void fail(const std::filesystem::path& path, std::string_view reason);

    std::filesystem::path m_target;
    std::filesystem::path m_resolved; // the target after its links
    std::string m_error;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    bool m_failed = false;
    bool m_flushToDisk = true;
};

// Writes the whole content through an AtomicFile. Returns false when it could not, and
// then why, when why is given ("PATH: No space left on device").
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* why = nullptr);

// Text as it goes into a text-mode file: every "\n" becomes "\r\n".
std::string WithCrLf(std::string_view text);
// The same, added to the end of to (a large file is built once, not copied to convert).
void AppendWithCrLf(std::string& to, std::string_view text);

} // namespace torvelix
