#pragma once
// Reading the command line's usage text: which commands it names, the lines of one
// command, the options they name, and the closest valid word for a mistyped one. The
// usage text stays the one list of commands and options.

#include <string>
#include <string_view>
#include <vector>

namespace torvelix {

// The commands usage's synopsis lines name ("torvelix-cli [--dir DIR] open|box ..."
// names open and box).
std::vector<std::string> CommandWords(std::string_view usage);

// The synopsis line of usage that names command and the option lines after it, up to the
// next synopsis line; empty when no line names command.
std::string CommandSection(std::string_view usage, std::string_view command);

// Every option ("-o", "--rise") text names, each once.
std::vector<std::string> OptionWords(std::string_view text);

// The word of known nearest to word (insertions, deletions, replacements and swaps of two
// neighbours), when it is near enough to be a slip of the fingers: one edit in a short
// word, up to a third of a long one. Empty when none is, or word is itself known.
std::string ClosestWord(std::string_view word, const std::vector<std::string>& known);

// "unknown option --rize (did you mean --rise?)", or without the question when no known
// word is near.
std::string UnknownWordProblem(std::string_view what, std::string_view word,
                               const std::vector<std::string>& known);

} // namespace torvelix
