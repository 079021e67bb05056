#pragma once
// Plain text files as the settings, configuration and job files use them: read line
// by line whatever bytes they hold, written whole and atomically.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvelix {

// Calls onLine for each line of the file, in order, with its 1-based number and its
// text including the line feed that ended it (the last line may have none). "\r\n" is
// taken as one line end, as a text-mode read takes it; a NUL byte ends the line's
// text, as it ends a C string. onLine returns false to stop reading.
// Returns false when the file cannot be opened for reading (missing, a folder, no
// permission).
bool ForEachLine(const std::filesystem::path& path,
                 const std::function<bool(int lineNumber, std::string_view line)>& onLine);

// The same for a text held in memory: lines as ForEachLine gives them. Returns false
// when onLine stopped the reading.
bool ForEachTextLine(std::string_view text,
                     const std::function<bool(int lineNumber, std::string_view line)>& onLine);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes the whole content to a temporary file in the same folder, flushes it to
// disk and renames it over path, so that a crash or a full disk leaves either the
// old file or the new one, never half of one. Returns false when it could not.
// Without flushToDisk the new file is renamed over the old one without waiting for the
// disk: still never half a file to a reader, for files that a later run writes again.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, bool flushToDisk = true);

// Text as it goes into a text-mode file: every "\n" becomes "\r\n".
std::string WithCrLf(std::string_view text);

} // namespace torvelix
