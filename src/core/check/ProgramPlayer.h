#pragma once
// The program check's player: the program read line by line on the machine model (table
// coordinates, both heads, the section's tool), each line's findings made as it is played.
// ProgramPlayer.cpp reads the lines, sections and tools; ProgramMoves.cpp plays the moves
// (the table's limits, cutting with a running bit). Only the check's own files include this.

#include "check/CutSimulation.h"
#include "check/PlayedLine.h"
#include "check/ProgramCheck.h"
#include "check/ProgramLine.h"
#include "gcode/WorkOffsets.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace torvelix::play {

// The program a section header opens, and the section a feed move belongs to.
enum class ProgramKind { None, Box, Open, MiterRise, MiterCut, OpenRise };
enum class Section { None, BoxRoute, BoxCutoff, MiterCut, MiterRiseStringer, Open, OpenRiseStep, OpenRiseCutoff, Drills };

inline const char* sectionName(Section section)
{
    switch (section) {
    case Section::BoxRoute: return "the box routing";
    case Section::BoxCutoff: return "the cut-off";
    case Section::MiterCut: return "the miter cut";
    case Section::MiterRiseStringer: return "the miter-rise stringer";
    case Section::Open: return "the open stringer";
    case Section::OpenRiseStep: return "the open rise housings";
    case Section::OpenRiseCutoff: return "the open rise cut-off";
    case Section::Drills: return "the drilling";
    case Section::None: break;
    }
    return "this part of the program";
}

enum HeadBits : int { kZ = 1, kW = 2 };
inline const char* headName(int head) { return head == 0 ? "Z head" : "W head"; }

struct Head {
    double x = 0.0; // table X (the W head's U)
    double z = 0.0;
    bool knownX = false;
    bool knownZ = false;
    bool hasTool = false;
    int tool = 0;
    bool running = false;
    bool drilling = false;
};

class ProgramPlayer {
public:
    ProgramPlayer(const CheckShop& shop, std::vector<PlayedMove>* moves, const PlayedLineObserver* observer = nullptr)
        : m_shop(shop), m_observer(observer), m_moves(moves)
    {
    }
    void play(std::string_view program);
    CheckResult result();

private:
    void observe(const ProgramLine& line);
    void add(CheckSeverity severity, CheckHead head, std::string message, CheckMove move = {}, int line = 0,
             std::string_view text = {});
    // One error a line: the first thing that goes wrong on it. message is the sentence,
    // or what makes it: a sentence is only formatted for a finding that is kept.
    template <class Message>
    void error(CheckHead head, Message&& message, CheckMove move = {})
    {
        if (m_lineHasError)
            return;
        if (m_result.findings.size() >= kMaxKeptFindings) {
            add(CheckSeverity::Error, head, std::string(), move);
        } else if constexpr (std::is_invocable_v<Message>) {
            add(CheckSeverity::Error, head, message(), move);
        } else {
            add(CheckSeverity::Error, head, std::string(std::forward<Message>(message)), move);
        }
    }
    bool isShopCommand(std::string_view code) const;
    bool numbersSound(const ProgramLine& line);
    void playLine(const ProgramLine& line);
    void section(std::string_view name);
    bool requiredTool(int& tool) const;
    double sectionRadius() const;
    void setFeed(double rate);
    void tool(const ProgramWord& word);
    void drill(int heads);
    void setOffsets(const ProgramLine& line);
    void machineMove(const ProgramLine& line);

    struct Target {
        double x[2] = {0.0, 0.0};
        double z[2] = {0.0, 0.0};
        double y = 0.0;
        bool setX[2] = {false, false};
        bool setZ[2] = {false, false};
        bool setY = false;
    };
    void record(const Target& target, int heads, bool feed, bool machine);
    void move(const ProgramLine& line, bool feed);
    CheckMove moveOf(int head, const Target& target) const;
    void checkCutting(int heads, const Target& target);
    void checkTable(int heads, const Target& target);
    void travel(const Target& target, int heads, bool feed);
    void finish();

    const CheckShop& m_shop;
    const PlayedLineObserver* m_observer = nullptr;
    int m_moveHeads = 0;  // the heads the line being played moved
    int m_retracted = 0;  // the heads a bare G53 Z or W of that line retracted
    Target m_moved;       // what that line's move gave
    std::vector<PlayedMove>* m_moves = nullptr;
    bool m_machineX[2] = {false, false}; // each head's X was last set in machine coordinates
    CheckResult m_result;
    int m_lineNumber = 0;
    std::string_view m_text;
    bool m_lineHasError = false;
    int m_lastLine = 0;
    std::string_view m_lastText;

    Head m_heads[2];
    double m_y = 0.0;
    bool m_knownY = false;
    AxisOffsets<double> m_offset;
    bool m_work = true; // work coordinates (G92.1); false after a G92: machine coordinates
    int m_lastHeads = kZ;
    bool m_anyMotion = false;
    bool m_endMove = false;

    ProgramKind m_kind = ProgramKind::None;
    Section m_section = Section::None;
    double m_feed = 0.0;
    bool m_haveFeed = false;
    bool m_warnedFeed = false;
    double m_feedSeconds = 0.0;
    double m_rapidSeconds = 0.0;
};

} // namespace torvelix::play
