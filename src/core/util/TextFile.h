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
// A job file of 500 layouts of 500 records of 254 characters stays below this.
inline constexpr std::size_t kMaxJobFileBytes = 64 * 1024 * 1024;

enum class TextFileStatus { Read, CannotOpen, NotRegular, TooLarge };

struct TextFileRead {
    TextFileStatus status = TextFileStatus::CannotOpen;
    std::string text; // the file's bytes as they are, when read
    bool ok() const { return status == TextFileStatus::Read; }
};

// Reads the whole file. A path that is not a regular file (a folder, a device such as
// /dev/zero, a FIFO, also through a link) is not read, and neither is one larger than
// maxBytes: nothing blocks and nothing grows without bound.
TextFileRead ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

// Why a read gave no text, in words ("the file cannot be opened", "not a regular file",
// "larger than 1 MB").
std::string TextFileProblem(TextFileStatus status, std::size_t maxBytes);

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

// A file written beside its target (".name.XXXXXX" in the same folder) and renamed over
// it only when complete and flushed to disk: a crash, a kill or a full disk leaves the
// old file or the new one, never part of one. Not committed, the temporary file is
// removed and the target left as it was.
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
    const std::filesystem::path& target() const { return m_target; }
    // The file written aside (empty when none is pending).
    const std::string& temporaryPath() const { return m_temporary; }

private:
    std::filesystem::path m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    bool m_failed = false;
    bool m_flushToDisk = true;
};

// Writes the whole content through an AtomicFile. Returns false when it could not.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Text as it goes into a text-mode file: every "\n" becomes "\r\n".
std::string WithCrLf(std::string_view text);
// The same, added to the end of to (a large file is built once, not copied to convert).
void AppendWithCrLf(std::string& to, std::string_view text);

// For tests of a full disk: while set, every file written through AtomicFile whose
// target the hook accepts fails to reach the disk, as on a full disk, and is not put
// in place. An empty hook ends the fault. Not for use outside tests.
using WriteFaultHook = std::function<bool(const std::filesystem::path& target)>;
void SetWriteFaultForTesting(WriteFaultHook hook);

} // namespace torvelix
