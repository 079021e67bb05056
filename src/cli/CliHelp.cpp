/*
 * Reads the command line's own usage text to learn which commands and options exist, so that help
 * for one command and spelling suggestions follow that text without a second list to maintain. The
 * text is split into lines, and a line holding the program name is a synopsis that may name
 * commands; those names give the command list and mark where each command's section starts and
 * ends. Unknown words are then compared with a list of known words by edit distance. Nothing is
 * kept between calls, but the layout of the usage text matters: changing how a synopsis is written
 * changes what is found.
 */
#include "CliHelp.h"

#include <algorithm>
#include <cctype>

namespace torvelix {

namespace {

// The trailing space is part of the match, so the text after it begins directly with the first
// word.
constexpr std::string_view kProgram = "torvelix-cli ";

// The lines are views into the given text, which must outlive them. A last line without a newline
// is kept, and a closing newline adds no empty line after it.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// The commands one synopsis line names: the first word after the program name that is
// not an optional "[...]" part, split at "|". None for a line that is no synopsis.
std::vector<std::string> commandsOfLine(std::string_view line)
{
    const std::size_t program = line.find(kProgram);
    if (program == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(program + kProgram.size());
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Double spaces give empty words. An optional part such as "[--dir DIR]" is split at its
        // space into "[--dir" and "DIR]", which is why both the opening and the closing bracket
        // are tested.
        if (word.empty() || word.front() == '[' || word.back() == ']')
            continue;
        // A synopsis whose first required word is an option names no command.
        if (word.front() == '-')
            return {};
        std::vector<std::string> commands;
        std::size_t start = 0;
        // For "a|b" the bars are found at 1 and then at the end, 3, giving "a" and "b"; start
        // becomes 4 and the loop stops. Empty pieces between bars are dropped.
        while (start <= word.size()) {
            const std::size_t bar = std::min(word.find('|', start), word.size());
            if (bar > start)
                commands.emplace_back(word.substr(start, bar - start));
            start = bar + 1;
        }
        return commands;
    }
    return {};
}

// Edits from a to b: insertions, deletions, replacements and swaps of two neighbours.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // d[i][j] is the number of edits from the first i characters of a to the first j of b. The
    // first column and row are plain deletions and insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
            // A swap of neighbours counts as one edit instead of two replacements: "bacth" to
            // "batch" takes d[2][2] = 0 plus 1 at i = j = 4.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

// Names keep the order of their first appearance, and a command with several synopsis lines is
// listed once.
std::vector<std::string> CommandWords(std::string_view usage)
{
    std::vector<std::string> commands;
    for (std::string_view line : linesOf(usage))
        for (std::string& command : commandsOfLine(line))
            if (std::find(commands.begin(), commands.end(), command) == commands.end())
                commands.push_back(std::move(command));
    return commands;
}

std::string CommandSection(std::string_view usage, std::string_view command)
{
    std::string section;
    bool inside = false;
    for (std::string_view line : linesOf(usage)) {
        const std::vector<std::string> commands = commandsOfLine(line);
        // Only a line with the program name can open or close a section; description lines in
        // between keep the current state. A synopsis without a command therefore also ends the
        // section before it. An unknown command gives an empty result.
        if (!commands.empty() || line.find(kProgram) != std::string_view::npos)
            inside = std::find(commands.begin(), commands.end(), command) != commands.end();
        if (inside) {
            section += line;
            section += '\n';
        }
    }
    return section;
}

std::vector<std::string> OptionWords(std::string_view text)
{
    std::vector<std::string> options;
    std::size_t at = 0;
    while ((at = text.find('-', at)) != std::string_view::npos) {
        // A dash inside a word, as in "read-only", does not start an option.
        const bool wordStart =
            at == 0 || std::string_view(" [|\n").find(text[at - 1]) != std::string_view::npos;
        std::size_t end = text.find_first_of(" ]|\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string word(text.substr(at, end - at));
        // A letter or second dash must follow, which leaves out a lone dash and negative numbers
        // such as "-1".
        const bool named =
            word.size() > 1 && (std::isalpha(static_cast<unsigned char>(word[1])) || word[1] == '-');
        if (wordStart && named && std::find(options.begin(), options.end(), word) == options.end())
            options.push_back(word);
        // Going on from the word's end skips its inner dashes; end is always past at, so the
        // search moves forward.
        at = end;
    }
    return options;
}

std::string ClosestWord(std::string_view word, const std::vector<std::string>& known)
{
    // One edit is allowed per three characters, and at least one: "bacth" may differ by 1, a word
    // of nine letters by 3. Starting bestDistance one higher lets a candidate at exactly that
    // limit still win.
    const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : known) {
        // No fewer edits than the lengths differ by: a word far longer or shorter than a
        // candidate is not measured against it (a pasted line is not a typo).
        const std::size_t lengthGap = word.size() > candidate.size() ? word.size() - candidate.size()
                                                                      : candidate.size() - word.size();
        if (lengthGap >= bestDistance)
            continue;
        const std::size_t distance = editDistance(word, candidate);
        // An exact match means the word is already known, so there is nothing to suggest, even if
        // a near match came earlier.
        if (distance == 0)
            return {};
        // On a tie the earlier candidate stays, so the order of known decides.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string UnknownWordProblem(std::string_view what, std::string_view word,
                               const std::vector<std::string>& known)
{
    // For the command "bacth" with "batch" known, this gives "unknown command bacth (did you mean
    // batch?)".
    std::string problem = "unknown " + std::string(what) + " " + std::string(word);
    const std::string closest = ClosestWord(word, known);
    if (!closest.empty())
        problem += " (did you mean " + closest + "?)";
    return problem;
}

} // namespace torvelix
