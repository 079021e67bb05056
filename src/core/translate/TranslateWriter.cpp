#include "translate/TranslateWriter.h"

#include "util/CText.h"

#include <cmath>

namespace torvelix {

std::string CommentText(std::string_view text)
{
    std::string kept;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == ';')
            continue;
        kept += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    while (!kept.empty() && kept.front() == ' ')
        kept.erase(kept.begin());
    return kept;
}

namespace {

class Writer {
public:
    Writer(const ControllerProfile& profile) : m_p(profile) {}

    WrittenTranslation write(const NativeMoves& moves)
    {
        line("", CFormat("%s program written by TORVELIX", CommentText(m_p.title).c_str()));
        line(m_p.millimetres ? "G21" : "G20", m_p.millimetres ? "millimetres" : "inches");
        for (const std::string& text : m_p.preamble)
            line(text, "");
        for (const MoveStep& s : moves.prologue)
            step(s);
        retract();
        for (size_t b = 0; b < moves.boards.size(); ++b) {
            const BoardSteps& board = moves.boards[b];
            if (moves.boards.size() > 1)
                line("", CFormat("Board %zu of %zu: the %s head's board", b + 1, moves.boards.size(),
                                 board.board == 0 ? "Z" : "W"));
            m_knownXY = false;
            for (size_t i = 0; i < board.steps.size(); ++i) {
                const size_t end = drillCycleEnd(board.steps, i);
                if (end > i) {
                    drillCycle(board.steps, i, end);
                    i = end - 1;
                } else {
                    step(board.steps[i]);
                }
            }
            retract();
        }
        if (m_running)
            line("M5", "");
        m_running = false;
        for (const MoveStep& s : moves.epilogue)
            step(s);
        for (const std::string& text : m_p.postamble)
            line(text, "");
        WrittenTranslation result;
        result.ok = m_problem.empty();
        result.problem = m_problem;
        if (result.ok)
            result.program = std::move(m_out);
        return result;
    }

private:
    // A length in the profile's units, with its decimals ("-0.000" written as "0.000").
    std::string number(double inches) const
    {
        const double value = m_p.millimetres ? inches * 25.4 : inches;
        std::string text = CFormat("%.*f", m_p.decimals, value);
        if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
            text.erase(0, 1);
        return text;
    }

    void line(std::string code, std::string_view comment)
    {
        std::string text;
        if (m_p.lineNumberStep > 0 && !code.empty()) {
            m_lineNumber += m_p.lineNumberStep;
            text = CFormat("N%d ", m_lineNumber);
        }
        text += code;
        std::string note = CommentText(comment);
        if (!note.empty()) {
            const std::string open = m_p.comments == CommentStyle::Paren ? "(" : "; ";
            const std::string close = m_p.comments == CommentStyle::Paren ? ")" : "";
            const std::string gap = code.empty() ? "" : " ";
            // A comment too long for the controller's line is shortened; a code never is.
            if (m_p.maxLineLength > 0) {
                const size_t room = text.size() + gap.size() + open.size() + close.size();
                if (room >= m_p.maxLineLength)
                    note.clear();
                else if (room + note.size() > m_p.maxLineLength)
                    note.resize(m_p.maxLineLength - room);
            }
            if (!note.empty())
                text += gap + open + note + close;
        }
        if (text.empty())
            return;
        if (m_p.maxLineLength > 0 && text.size() > m_p.maxLineLength && m_problem.empty())
            m_problem = CFormat("The line \"%s\" is longer than the %zu characters %s reads.", text.c_str(),
                                m_p.maxLineLength, m_p.title.c_str());
        m_out += text;
        m_out += '\n';
    }

    void retract()
    {
        if (m_retracted)
            return;
        line("G0 Z" + number(m_p.safeHeight), "");
        m_retracted = true;
    }

    int toolNumber(int bit) const { return bit == kDrillBit ? m_p.drillTool : bit; }

    void toolChange(int bit)
    {
        retract();
        if (m_running)
            line("M5", "");
        m_running = false;
        const int n = toolNumber(bit);
        const std::string name = bit == kDrillBit ? CFormat("the drill, bit %d", n) : CFormat("bit %d", n);
        if (m_p.toolChange == ToolChangeStyle::M6) {
            line(CFormat("T%d M6", n), "Load " + name);
            if (m_p.toolLengthOffset)
                line(CFormat("G43 H%d", n), "");
        } else {
            line("M0", "Load " + name + ", then resume");
        }
        m_bit = bit;
        // Back over the head's last place at the safe height.
        if (m_knownXY)
            line("G0 X" + number(m_x) + " Y" + number(m_y), "");
    }

    void step(const MoveStep& s)
    {
        switch (s.kind) {
        case StepKind::Comment:
            line("", s.text);
            break;
        case StepKind::Pause:
            if (s.seconds > 0.0)
                line(CFormat("G4 P%.3f", s.seconds), "");
            else
                line("M0", s.text.empty() ? std::string("Pause: press start to go on") : s.text);
            break;
        case StepKind::ShopCommand: {
            // The shop's own command: its code, and its bracketed note as a comment.
            const size_t bracket = s.text.find('[');
            std::string code = s.text.substr(0, bracket);
            while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\r'))
                code.pop_back();
            const std::string note = bracket == std::string::npos ? std::string() : s.text.substr(bracket);
            if (m_p.shopCommands == ShopCommandStyle::Keep)
                line(code, note);
            else
                line("", "Shop command left out: " + code + " " + note);
            break;
        }
        case StepKind::Retract:
            retract();
            break;
        case StepKind::Move:
            move(s);
            break;
        }
    }

    // With a canned cycle: the end of the drill cycle's moves starting at i (all with the
    // drill, over one point, one of them down), or i when there is none to write as one.
    size_t drillCycleEnd(const std::vector<MoveStep>& steps, size_t i) const
    {
        if (m_p.drillCycle == DrillCycleStyle::Expanded)
            return i;
        const MoveStep& first = steps[i];
        if (first.kind != StepKind::Move || first.bit != kDrillBit || first.feed || !m_knownXY || first.x != m_x ||
            first.y != m_y)
            return i;
        size_t end = i + 1;
        bool down = false;
        while (end < steps.size() && steps[end].kind == StepKind::Move && steps[end].bit == kDrillBit &&
               steps[end].x == first.x && steps[end].y == first.y && !steps[end].setX && !steps[end].setY) {
            down = down || (steps[end].feed && steps[end].z < first.z);
            ++end;
        }
        return down ? end : i;
    }

    // The cycle: to its start height R (the first rapid), the canned cycle down to the
    // deepest point and back to R (G99), then up where the program's last move went.
    void drillCycle(const std::vector<MoveStep>& steps, size_t begin, size_t end)
    {
        const MoveStep& first = steps[begin];
        move(first);
        const double r = first.z;
        double bottom = r;
        double firstPeck = 0.0;
        for (size_t k = begin + 1; k < end; ++k) {
            if (steps[k].feed && steps[k].z < bottom) {
                if (bottom == r)
                    firstPeck = r - steps[k].z;
                bottom = steps[k].z;
            }
        }
        std::string code = m_p.drillCycle == DrillCycleStyle::G83 ? "G99 G83" : "G99 G81";
        code += " X" + number(first.x) + " Y" + number(first.y) + " Z" + number(bottom) + " R" + number(r);
        if (m_p.drillCycle == DrillCycleStyle::G83)
            code += " Q" + number(firstPeck);
        code += " F" + number(m_p.drillFeed);
        m_feed = m_p.drillFeed;
        line(code, "");
        line("G80", "");
        const MoveStep& last = steps[end - 1];
        if (!last.feed && last.z > r)
            line("G0 Z" + number(last.z), "");
    }

    void move(const MoveStep& s)
    {
        // The bit changes where it is first needed: before the head comes down, cuts or
        // spins; a rapid across the table goes with whatever bit stands in the one head.
        if (s.bit != kNoBit && s.bit != m_bit && (s.feed || s.running || s.setZ))
            toolChange(s.bit);
        // The spindle starts for the first move that needs it and runs on over the rapids
        // between holes and passes; it stops for a tool change and at the end.
        if (s.running != m_running && (s.running || s.feed)) {
            line(s.running ? CFormat("M3 S%d", m_p.spindleSpeed) : std::string("M5"), "");
            m_running = s.running;
        }
        std::string code = s.feed ? "G1" : "G0";
        // Every coordinate that differs from where this head stands: the gantry's Y may
        // have been left by the other board's moves. A rapid down to a place the program
        // reached across goes across first, at the height it stands, then down.
        // (A head whose X or Y the program never gave stays where it stands.)
        const bool moveX = s.knownX && (s.setX || !m_knownXY || s.x != m_x);
        const bool moveY = s.knownY && (s.setY || !m_knownXY || s.y != m_y);
        if (!s.feed && s.setZ && ((moveX && !s.setX) || (moveY && !s.setY))) {
            line("G0" + std::string(moveX ? " X" + number(s.x) : "") + (moveY ? " Y" + number(s.y) : ""), "");
            line("G0 Z" + number(s.z), "");
            m_x = s.x;
            m_y = s.y;
            m_knownXY = s.knownX && s.knownY;
            m_retracted = false;
            return;
        }
        if (moveX)
            code += " X" + number(s.x);
        if (moveY)
            code += " Y" + number(s.y);
        if (s.setZ)
            code += " Z" + number(s.z);
        const double rate = s.bit == kDrillBit ? m_p.drillFeed : s.feedRate;
        if (s.feed && rate > 0.0 && rate != m_feed) {
            code += " F" + number(rate);
            m_feed = rate;
        }
        if (code.size() > 2)
            line(code, "");
        m_x = s.x;
        m_y = s.y;
        m_knownXY = s.knownX && s.knownY;
        if (s.setZ)
            m_retracted = false;
    }

    const ControllerProfile& m_p;
    std::string m_out;
    std::string m_problem;
    int m_lineNumber = 0;
    int m_bit = kNoBit;
    bool m_running = false;
    bool m_retracted = false;
    bool m_knownXY = false;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_feed = -1.0;
};

} // namespace

WrittenTranslation WriteTranslation(const NativeMoves& moves, const ControllerProfile& profile)
{
    Writer writer(profile);
    return writer.write(moves);
}

} // namespace torvelix
