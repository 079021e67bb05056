#pragma once
// One line of a program in the controller's dialect, read into its words. The reader
// knows every line form this system writes and no other: a line it does not know is
// Unknown, with the word that made it so.

#include <array>
#include <string_view>

namespace torvelix {

enum class LineKind {
    Blank,         // nothing, or blanks
    Comment,       // a bracketed line: a section name or a note ("[Step]", "[Load ...]")
    Rapid,         // G0 with X U Y Z W (and F)
    Feed,          // G1 with X U Y Z W (and F)
    Dwell,         // G4, with P seconds or none (a pause for the operator)
    Machine,       // G53: moves in machine coordinates; a bare Z or W retracts that head
    WorkSystem,    // G54, G55, G56
    Absolute,      // G90
    ClearOffsets,  // G92: the work offsets cleared (the end move follows)
    SetOffsets,    // G92.1 with any of X Y Z W U
    SpindleBoth,   // M3
    SpindleZ,      // M3.1
    SpindleW,      // M3.2
    SpindleStop,   // M5: both spindles
    DrillBoth,     // M65: a drill cycle of both heads begins
    DrillZ,        // M65.1
    DrillW,        // M65.2
    DrillEnd,      // M66
    FeedRate,      // F alone
    Tool,          // T alone
    Unknown,
};

struct ProgramWord {
    char letter = 0;
    bool hasValue = false;
    double value = 0.0;
    std::string_view text; // the word as written ("X-1.250", "Xnan", "Z")
};

inline constexpr size_t kMaxLineWords = 12;

struct ProgramLine {
    LineKind kind = LineKind::Blank;
    std::string_view code;    // the line without its bracketed comment, blanks trimmed
    std::string_view comment; // inside the brackets, when there are any
    std::array<ProgramWord, kMaxLineWords> words{};
    size_t wordCount = 0;     // words after the command word (axes, F, P); T and F lines: the word itself
    std::string_view badWord; // Unknown: the first word not understood (empty: the line itself)

    // The word of letter among the words, or nullptr.
    const ProgramWord* word(char letter) const;
};

// Reads one line (without its line end; a trailing '\r' is ignored).
ProgramLine ReadProgramLine(std::string_view text);

} // namespace torvelix
