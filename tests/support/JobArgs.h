/*
 * Splits a line into option and value words, walks them two at a time and sets one field for each
 * pair. A word from a list is stored as its position in that list, and the page's command picks
 * which cut lists apply. The start Y and top width come back beside the job as optionals. An
 * unknown option or list word throws std::runtime_error.
 */
#pragma once
// Reads a golden case's job, written as the command line's job options
// ("--type LEFT --rises 12 --top-cut \"NO NOSE\" ..."), into a StairJob.

#include "job/StairJob.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvelix::test {

// Splits an argument line at blanks; a double-quoted word keeps its blanks.
inline std::vector<std::string> SplitArgs(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // True once a word has begun, even by a quote alone: "" gives an empty word, while a run of
    // blanks gives none.
    bool any = false;
    for (char c : text) {
        // Quotes toggle anywhere in a word and are dropped, so a"b c"d becomes ab cd. With no
        // closing quote, the rest of the text is one word.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word.push_back(c);
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

inline int IndexOf(const std::string& word, const std::vector<std::string>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == word)
            return static_cast<int>(i);
    }
    throw std::runtime_error("unknown list word " + word);
}

// The cut lists of a page, by the page's command.
struct PageLists {
    std::vector<std::string> topCuts;
    std::vector<std::string> bottomCuts;
};

inline const PageLists& ListsOf(const std::string& page)
{
    // The order of entries is the code stored in the job: NONE is 1 in the open page's top list
    // but 4 in the box page's. A page not listed here makes at() throw std::out_of_range.
    static const std::map<std::string, PageLists> lists = {
        {"open", {{"REG", "NONE"}, {"REG", "BULLNOSE", "NONE"}}},
        {"box", {{"REG", "WINDER", "NOSE", "NO NOSE", "NONE"}, {"REG", "CSFWN", "STD", "WINDER", "OPEN", "NONE"}}},
        {"miterrise", {{"REG", "NONE", "WRAP", "CUT"}, {"REG", "BULLNOSE", "NONE", "LONGCUT"}}},
        {"openrise", {{"REG", "NONE"}, {"REG", "VERT", "NONE"}}},
    };
    return lists.at(page);
}

struct ParsedJob {
    StairJob job;
    std::optional<float> yPosition; // --y-position
    std::optional<float> topWidth;  // --top-width
};

// The inline lists fix codes too: --lander stores 0 for YES and 1 for NO, so it does not read as a
// bool.
inline ParsedJob ParseJobArgs(const std::string& page, const std::string& args)
{
    ParsedJob parsed;
    StairJob& job = parsed.job;
    const PageLists& lists = ListsOf(page);
    const std::vector<std::string> words = SplitArgs(args);
    // A last word without a partner is left unread, and an option given twice keeps the later
    // value.
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        const std::string& option = words[i];
        const std::string& value = words[i + 1];
        const float real = std::strtof(value.c_str(), nullptr);
        if (option == "--type")
            job.stringerType = IndexOf(value, {"BOTH", "LEFT", "RIGHT"});
        else if (option == "--material")
            job.material = std::atoi(value.c_str());
        else if (option == "--fixture")
            job.fixture = std::atoi(value.c_str());
        else if (option == "--rises")
            job.rises = std::atoi(value.c_str());
        else if (option == "--rise")
            job.riseHeight = real;
        else if (option == "--run")
            job.run = real;
        else if (option == "--top-cut")
            job.topCut = IndexOf(value, lists.topCuts);
        else if (option == "--bottom-cut")
            job.bottomCut = IndexOf(value, lists.bottomCuts);
        else if (option == "--top-allowance")
            job.topAllowance = real;
        else if (option == "--bottom-allowance")
            job.bottomAllowance = real;
        else if (option == "--top-extra")
            job.topExtra = real;
        else if (option == "--bottom-extra")
            job.bottomExtra = real;
        else if (option == "--riser")
            job.riserMaterial = IndexOf(value, {"SOLID", "PLY"});
        else if (option == "--offset-amount")
            job.offsetAmount = real;
        else if (option == "--shim-amount")
            job.shimAmount = real;
        else if (option == "--lander")
            job.lander = IndexOf(value, {"YES", "NO"});
        else if (option == "--y-position")
            parsed.yPosition = real;
        else if (option == "--top-width")
            parsed.topWidth = real;
        else if (option == "--stringers")
            continue;
        else
            throw std::runtime_error("unknown option " + option);
    }
    // Set after the loop so that the place of --type does not matter: BOTH (0) gives 2, LEFT and
    // RIGHT give 1.
    job.stringersPerProgram = job.stringerType == 0 ? 2 : 1;
    return parsed;
}

inline StairJob ParseOpenJobArgs(const std::string& args)
{
    return ParseJobArgs("open", args).job;
}

} // namespace torvelix::test
