#pragma once
// What the four configuration files (.BOX, .OPN, .MRS, .ORS) share: their file dialogs,
// the name a saved file gets, and what the page remembers of the last choice.

#include "shared/Operator.h"
#include "settings/SettingsRead.h"
#include "util/Limits.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

struct PageSession;

// The dialog of the page's configuration files (extension in upper case, "BOX"): it
// opens in the folder of the last file chosen there (the start folder the first time),
// with "Cnc Files (*.box)" for "*.BOX" and "All Files (*.*)".
FileDialog ConfigFileDialog(const PageSession& session, int pageIndex, std::string_view extension);

// The operator chose file in the page's dialog: its folder is where the next dialog
// opens, and its name, upper-cased, is the page's "Configuration File:".
void RememberConfigChoice(PageSession& session, int pageIndex, const std::filesystem::path& file);

// The file a Save writes: the chosen name in upper case without a final ".BOX", and
// ".box" added (stair1 and stair1.box give STAIR1.box, stair1.txt gives STAIR1.TXT.box).
// The folder keeps its case.
std::filesystem::path ConfigSavePath(const std::filesystem::path& chosen, std::string_view extension);

inline constexpr const char* kNotOurFileMessage = "This file was not created by Corvane software.";

// The values of a configuration file beyond their ranges: each is left unused and named
// with its line. The reader keeps the line it is on; a key's reader asks accept().
class ConfigRefusals {
public:
    // True when number lies within limit; otherwise the line is noted with the range.
    bool accept(std::string_view key, Limit limit, double number);
    // A length within its limit goes into its setting, over divisor (2 for a diameter
    // held as a radius); one beyond it is noted and the setting kept.
    void take(std::string_view key, Limit limit, double number, float& setting, double divisor = 1.0);
    // The operator's message: one line per refused value, "" when there is none.
    std::string message(const std::filesystem::path& file) const;

    int lineNumber = 0;
    std::string lineText;
    std::vector<RefusedValue> refused;
};

// NoHeader: no line of the file holds "=" at all.
enum class ConfigRead { NotOpened, NotOurs, NoHeader, Read };

// Reads a configuration file's text: its first line holding "=" (upper-cased, trimmed;
// with tabFirstIsBlank a tab in its first position counts as a blank) must begin with
// header, else nothing is read. Every later line is upper-cased, trimmed, its tabs made
// blanks and cut at a "[" comment; those holding "=" go to onValue with the text after
// the "=". The line being read is kept in refusals for onValue's accept().
using ConfigValue = std::function<void(const std::string& line, const std::string& value)>;
ConfigRead ParseConfigText(std::string_view text, std::string_view header, bool tabFirstIsBlank,
                           const ConfigValue& onValue, ConfigRefusals& refusals);

// The text of a configuration file; nothing when it cannot be read (missing, not a
// regular file, larger than a configuration file can be).
std::optional<std::string> ReadConfigFileText(const std::filesystem::path& file);

// Tells the operator why a read gave nothing ("Cannot Open File - %s for Read.", "This file
// was not created by Corvane software.", also for a file without a header); true when
// the file was read.
// Values refused for their range are named in one message as well (the rest of the
// file was read).
bool ReportConfigRead(Operator& op, ConfigRead read, const std::filesystem::path& file,
                      const ConfigRefusals* refusals = nullptr);

// Load: the file the operator chooses in the page's open dialog (remembered as the
// choice), its text given to parse, what stopped the read told (ReportConfigRead). True
// when the file was read.
using ConfigTextParse = std::function<ConfigRead(std::string_view text, ConfigRefusals& refusals)>;
bool LoadConfigFile(PageSession& session, Operator& op, int pageIndex, std::string_view extension,
                    const ConfigTextParse& parse);

// Save: the file the operator chooses in the page's save dialog (remembered as the
// choice), named as ConfigSavePath names it; nothing when the operator cancels.
std::optional<std::filesystem::path> ChooseConfigSaveFile(PageSession& session, Operator& op, int pageIndex,
                                                          std::string_view extension);
// Writes a configuration file's content ("\r\n" line ends); a file that could not be
// written is told ("Cannot Open File - %s for Write." and why): the operator would
// otherwise believe the configuration kept.
void WriteConfigFile(Operator& op, const std::filesystem::path& file, std::string_view content);

// The drill flag (0: the holes are drilled) of the material a page has chosen, held in
// the settings; nullptr when the page's material names no entry of the list.
int* MaterialDrillFlag(PageSession& session, int material);

// A field's text as it goes into a configuration file: up to its first line break, so
// that a pasted line cannot add a line of its own to the file.
std::string OneLine(const std::string& text);

} // namespace torvelix
